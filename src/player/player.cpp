/*
 * Turns the character towards a target rotation each frame, fires tablets from a routine while a
 * game runs, and keeps the life and the score. Taps, the stick and the turning keys change only
 * targetRotation; OnFrame then brings the transform towards it, and Shoot fires along the facing
 * reached so far. The GameController events start and stop the firing routine. Damage and kills
 * are passed on to the PowerManager, which may place a pickup in answer, and the new values are
 * shown on the HUD panel.
 */
#include "player/player.h"

#include <algorithm>
#include <string>

#include "data/number_text.h"
#include "flow/game_controller.h"
#include "flow/script_manger.h"
#include "platform/rendering/camera.h"
#include "platform/interface/input.h"
#include "platform/objects/math.h"
#include "platform/objects/random.h"
#include "platform/physics/rigidbody.h"
#include "platform/objects/scene.h"
#include "platform/objects/time.h"
#include "platform/rendering/trail_renderer.h"
#include "platform/interface/ui.h"
#include "powers/power_manager.h"
#include "powers/power_table.h"
#include "ui/audio_manger.h"
#include "ui/level_fill_bar_panel.h"
#include "ui/main_panel.h"
#include "ui/panel_widgets.h"

namespace {
constexpr float kFullLife = 100;
constexpr float kMuzzleEffectSeconds = 1.5f;
// A full turn in two seconds: quick enough to meet a virus behind, slow enough to stop on one.
constexpr float kKeyTurnDegreesPerSecond = 180;
// How far out from the character, in screen pixels, the stick's direction is read on the floor.
constexpr float kStickReachPixels = 200;
}  // namespace

void Player::OnCreate() {
  m_Animation = gameObject().GetComponentInChildren<platform::Animation>();
  // Without this the character would start turning towards the field's default rotation before the
  // first aim.
  targetRotation = transform().rotation();
}

void Player::OnEnable() {
  ChooseTabletColor();
  GameController::LetsGo.Add(this, &Player::GameController_LetsGo);
  GameController::Gameover.Add(this, &Player::GameController_Gameover);
}

// Mirrors OnEnable, so a disabled player no longer answers the game's events and enabling it again
// does not bind them twice.
void Player::OnDisable() {
  GameController::LetsGo.Remove(this, &Player::GameController_LetsGo);
  GameController::Gameover.Remove(this, &Player::GameController_Gameover);
}

void Player::OnStart() {
  LevelFillBarPanel& hud = ScriptManger::Require(&ScriptManger::levelFillBarPanel);
  hud.OffCanvas();
  PanelWidgets::SetFill(hud.levelFill, 0);
  PlayerHelthReset();
}

void Player::OnFrame() {
  const float deltaTime = platform::Time::DeltaTime();
  Spin(deltaTime);
  if (platform::Input::GetPointerDown() && rotationOnOff) Aim();
  // Steer runs after the tap, so a stick held in the same frame overrides the tap's aim, while a
  // turning key adds to it.
  if (rotationOnOff) Steer(deltaTime);
  transform().SetRotation(platform::math::SlerpRotations(transform().rotation(), targetRotation,
                                                         deltaTime * rotationSpeed));
}

void Player::Spin(float deltaTime) {
  if (!character) return;
  platform::Transform& model = character->transform();
  // Only the model child spins. The object's own transform stays the true facing, and
  // rotationSpeed sets the pace of both this spin and the turn towards the aim.
  model.Rotate(-(model.up() * deltaTime * rotationSpeed), platform::Space::Self);
}

void Player::Aim() { AimAt(platform::Input::PointerPosition()); }

void Player::Steer(float deltaTime) {
  if (auto stick = platform::Input::AimStick()) {
    const platform::Camera* camera = platform::Camera::Main();
    if (camera == nullptr) return;
    const platform::Vector3 seen = camera->WorldToScreenPoint(transform().position(), platform::Input::ScreenSize());
    // The stick is turned into a point on the screen around the character and aimed at like a tap.
    // Normalizing drops the tilt's strength, so only its direction counts.
    AimAt(platform::Vector2{seen.x, seen.y} + glm::normalize(*stick) * kStickReachPixels);
    return;
  }
  const float turn = platform::Input::AimTurn();
  if (turn == 0) return;
  // Seen from above, the camera behind the character: turning right is clockwise.
  const float angle = glm::radians(-turn * kKeyTurnDegreesPerSecond * deltaTime);
  // Multiplying from the left turns about the world's up axis, whatever the current aim. A key
  // held at turn 1 for half a second gives -1 * 180 * 0.5 = -90 degrees.
  targetRotation = glm::angleAxis(angle, platform::math::kWorldUp) * targetRotation;
}

// Casts a ray through the screen point onto a level plane at the character's own height, so the
// aim never tilts up or down. A ray that misses the plane leaves the aim as it was.
void Player::AimAt(platform::Vector2 screenPoint) {
  const platform::Camera* camera = platform::Camera::Main();
  if (camera == nullptr) return;
  const platform::Vector3 position = transform().position();
  const platform::Plane floor(platform::math::kWorldUp, position);
  const platform::Ray ray = camera->ScreenPointToRay(screenPoint);
  float enter = 0;
  if (!floor.Raycast(ray, enter)) return;
  const platform::Vector3 direction = ray.GetPoint(enter) - position;
  // A tap right on the character gives no direction; keep the last aim rather than snap.
  if (glm::dot(direction, direction) < 1e-12f) return;
  targetRotation = platform::math::LookRotation(direction);
}

void Player::ChooseTabletColor() {
  // Without colours there is nothing to choose; the tablets keep the template's own.
  if (bulletColor.empty()) return;
  bulletColorIndex = platform::Random::Range(0, static_cast<int>(bulletColor.size()));
  if (!tab || tab->transform().childCount() == 0) return;
  // Colours the trail on the first child of the tablet template, which LaunchTablet copies for
  // each shot.
  if (auto* trail = tab->transform().GetChild(0)->gameObject().GetComponent<platform::TrailRenderer>())
    trail->SetColor(bulletColor[static_cast<std::size_t>(bulletColorIndex)]);
}

float Player::PlayerHealthDecrease(float damage) {
  // Once life is 0 further damage changes nothing and does not ask for a health pickup again. The
  // max below keeps a last hit from going negative: life 5 with damage 8 gives 0.
  if (!(playerLife > 0)) return playerLife;
  playerLife = std::max(playerLife - damage, 0.0f);
  ShowHealth();
  ScriptManger::Require(&ScriptManger::powerManager).Player_Health_Power(playerLife);
  return playerLife;
}

void Player::PlayerHealth_Increase(int32_t amount) {
  if (!(playerLife < kFullLife)) return;
  playerLife += static_cast<float>(amount);
  ShowHealth();
}

void Player::PlayerHelthReset() {
  playerLife = kFullLife;
  ShowHealth();
  oneTime = true;
}

void Player::ShowHealth() {
  LevelFillBarPanel& hud = ScriptManger::Require(&ScriptManger::levelFillBarPanel);
  // The bar takes a share and the text a percentage: life 40 fills 0.4 and reads 40%.
  PanelWidgets::SetFill(hud.playerHealthFill, playerLife / kFullLife);
  PanelWidgets::SetText(hud.playerHealthText, NumberText::General(playerLife) + "%");
}

bool Player::ScoresPoints() const {
  const GameController* controller = ScriptManger::Find(&ScriptManger::gameController);
  return controller == nullptr || !controller->LossPending();
}

void Player::EnemiesKill(int32_t points, platform::Vector3 position) {
  if (!ScoresPoints()) return;
  totalPoints += static_cast<float>(points);
  Earn_Points_Ui(position, points);
  // The total can hold fractions, since rockets add float points, while the power triggers compare
  // whole scores: 120.7 is checked as 120.
  const int32_t score = platform::math::TruncateToInt(totalPoints);
  PowerManager& powers = ScriptManger::Require(&ScriptManger::powerManager);
  // Rows without a placement check are passed over. The speed-up is called by itself afterwards
  // because it places no pickup.
  for (const PowerRow& power : PowerTable())
    if (power.placementCheck != nullptr) (powers.*power.placementCheck)(score);
  powers.Enemy_Speed_Fast_Power(score);
  Score_FillBarLevel_Update();
}

void Player::Score_FillBarLevel_Update() {
  LevelFillBarPanel& hud = ScriptManger::Require(&ScriptManger::levelFillBarPanel);
  // A level without a target is passed at once; show it full rather than divide by zero.
  PanelWidgets::SetFill(hud.levelFill, targetPoints > 0 ? totalPoints / static_cast<float>(targetPoints) : 1.0f);
  hud.Score(totalPoints);
  if (totalPoints >= static_cast<float>(targetPoints)) ScriptManger::Require(&ScriptManger::gameController).Game_Over(true);
}

void Player::Earn_Points_Ui(platform::Vector3 position, int32_t points) {
  if (!earnPointsPrefab) return;
  platform::GameObject& label =
      platform::Instantiate(*earnPointsPrefab, position, platform::math::Euler({45, 90, 0}));
  if (auto* text = label.GetComponentInChildren<platform::TextLabel>()) text->text = "+" + std::to_string(points);
}

void Player::GameController_LetsGo() {
  if (m_Animation) m_Animation->Play();
  StartRoutine(ShootTabs());
  ScriptManger::Require(&ScriptManger::mainPanel).OffCanvas();
  ScriptManger::Require(&ScriptManger::levelFillBarPanel).OnCanvas();
}

void Player::GameController_Gameover() {
  if (m_Animation) m_Animation->Stop();
  // ShootTabs loops without an end of its own, so this is what stops the firing when the game is
  // over.
  StopAllRoutines();
}

// Shoots before it waits, so the first tablet leaves as the game starts. fireRate is the pause in
// seconds: 0.5 means about two shots a second, and a larger value fires more slowly.
platform::Routine Player::ShootTabs() {
  for (;;) {
    Shoot();
    co_await platform::WaitSeconds{fireRate};
  }
}

void Player::Shoot() {
  // A scene without a tablet or a muzzle has nothing to fire.
  if (!tab || !tabParent) return;
  // The facing of the character itself, not of the spinning model.
  const platform::Vector3 direction = transform().forward();
  LaunchTablet(*tabParent, direction);
  for (const auto* effect : {&tabParticalSpark, &tabParticalSmoke})
    if (*effect) platform::Destroy(platform::Instantiate(**effect, &tabParent->transform()), kMuzzleEffectSeconds);
  if (AudioManger::instance) AudioManger::instance->Gun_Audio();
  // Uses the direction taken before the first launch, so both tablets fly parallel.
  // FiresDoubleShots has already checked that the second muzzle exists.
  if (FiresDoubleShots()) LaunchTablet(*tabParentSecond, direction);
}

bool Player::FiresDoubleShots() const {
  return ScriptManger::Require(&ScriptManger::powerManager).shootStart && tabParentSecond;
}

void Player::LaunchTablet(platform::GameObject& muzzle, platform::Vector3 direction) {
  platform::GameObject& tablet = platform::Instantiate(*tab, &muzzle.transform());
  // The muzzle gives the tablet its starting place; detaching it then keeps later turns of the
  // character from swinging it along in flight.
  tablet.transform().SetParent(nullptr, true);
  // The force is applied once at launch, so a slow run that lowers it affects later tablets, not
  // those already flying.
  if (auto* body = tablet.GetComponent<platform::Rigidbody>()) body->AddForce(direction * force);
}
