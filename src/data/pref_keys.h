#pragma once
// Every key the game keeps in the stored preferences, and the one place their names are written.
// The names live on players' devices: renaming one loses what it held. Integers read 0 when
// absent, the one string "".
namespace pref_keys {

inline constexpr const char* kCurrentLevel = "CurrentLevel";  // level index of the next game
inline constexpr const char* kHighScore = "HighScore";        // best score of a passed level
inline constexpr const char* kAdsVideo = "AdsVideo";          // 1 once this game's revive is used
inline constexpr const char* kSound = "Sound";                // 0 sound on, otherwise muted
inline constexpr const char* kVibrate = "Vibrate";            // 0 vibration on, otherwise off
inline constexpr const char* kPlayerSkin = "PlayerSkin";      // position in the skin list
inline constexpr const char* kRateUs = "RateUs";              // level passes, for the rate-us pop-up
inline constexpr const char* kRateUsClick = "RateUsClick";    // 1 once the rate button was pressed
inline constexpr const char* kMarketing = "Marketing";        // 1 once the banner opened this run
inline constexpr const char* kDateTime = "DateTime";          // a moment, "MM/dd/yyyy HH:mm:ss"
inline constexpr const char* kSmallKill = "SmallKill";        // "Small" viruses destroyed
inline constexpr const char* kBigKill = "BigKill";            // other viruses destroyed
inline constexpr const char* kConsequentlyKill = "ConsequentlyKill";  // since the last fatal touch
inline constexpr const char* kHighKill = "HighKill";          // viruses destroyed, all kinds
inline constexpr const char* kAimHint = "AimHint";            // 1 once a first game was aimed

}  // namespace pref_keys
