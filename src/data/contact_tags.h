#pragma once
// The tag each body carries, and the one place their names are written: contact handlers branch
// on the other body's tag, so a name spelt twice is a contact that silently never matches.
namespace contact_tags {

inline constexpr const char* kPlayer = "Player";            // the character
inline constexpr const char* kEnemy = "Enemy";              // a virus
inline constexpr const char* kFinish = "Finish";            // a tablet
inline constexpr const char* kShield = "Shield";            // the shield coat
inline constexpr const char* kOtherObject = "OtherObject";  // arena scenery

}  // namespace contact_tags
