// JavaScript the game's wasm calls into.
mergeInto(LibraryManager.library, {
  // Sleeps the frame loop until the browser's next animation frame (none come while the page is
  // hidden). The loop's callers stay on the stack through the sleep, so the game runs as it does
  // on the desktop, where the loop never returns either.
  pillstorm_wait_for_animation_frame__deps: ['$Asyncify'],
  pillstorm_wait_for_animation_frame: function () {
    return Asyncify.handleSleep(function (wakeUp) {
      requestAnimationFrame(function () { wakeUp(); });
    });
  },
  // The game asks to end the program (back on the main menu): a page goes back in the history instead.
  pillstorm_leave_page: function () {
    Module.pillstormHistory.leave();
  },
});
