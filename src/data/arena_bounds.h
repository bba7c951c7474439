#pragma once
// The playing field every arena shares, inside its walls: the far wall at the top of the screen,
// the near one just below it, the side ones just past the screen's edges. The arena builder puts
// the walls here and the tuning check keeps what the file places on this field.
struct ArenaBounds {
  static constexpr float kFar = -9.0f;   // x of the far wall
  static constexpr float kNear = 6.5f;   // x of the near wall
  static constexpr float kSide = 5.2f;   // z of either side wall, from the middle
  // Nothing is placed higher above the floor than the field is long.
  static constexpr float kHighest = kNear - kFar;
};
