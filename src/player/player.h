#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/objects/animation.h"
#include "platform/objects/behaviour.h"
#include "platform/objects/game_object.h"
#include "platform/rendering/material.h"
#include "platform/objects/math.h"
#include "platform/objects/object.h"
#include "platform/objects/routine.h"
#include "platform/rendering/texture.h"

// The character: turns towards taps, holds its life and the game's score, fires tablets while a
// game runs and declares the level passed when the score reaches the target.
class Player : public platform::Behaviour {
 public:
  platform::Handle<platform::GameObject> playerCenterPostion;
  float playerLife = 0;
  bool oneTime = false;
  std::shared_ptr<platform::Material> playerMaterial;
  std::vector<std::shared_ptr<platform::Texture>> playerSkin;
  platform::Handle<platform::GameObject> tab;
  platform::Handle<platform::GameObject> tabParticalSpark;
  platform::Handle<platform::GameObject> tabParticalSmoke;
  platform::Handle<platform::GameObject> character;
  platform::Handle<platform::GameObject> tabParent;
  platform::Handle<platform::GameObject> tabParentSecond;
  platform::Handle<platform::GameObject> earnPointsPrefab;
  float fireRate = 0.5f;
  float totalPoints = 0;
  int32_t targetPoints = 0;
  float force = 0;
  platform::Handle<platform::Animation> m_Animation;
  float rotationSpeed = 100;
  bool rotationOnOff = true;
  std::vector<platform::Color> bulletColor;
  int32_t bulletColorIndex = 0;
  platform::Quaternion targetRotation{1, 0, 0, 0};

  // Returns the life left after the damage.
  float PlayerHealthDecrease(float damage);
  void PlayerHealth_Increase(int32_t amount);
  void PlayerHelthReset();
  // A kill by tablets: the only points that run the power placement checks.
  // False while a loss waits on the revive offer or the game-over panel: nothing pays then.
  bool ScoresPoints() const;
  void EnemiesKill(int32_t points, platform::Vector3 position);
  void Earn_Points_Ui(platform::Vector3 position, int32_t points);
  void Score_FillBarLevel_Update();
  void Shoot();
  // While a double-shot run lasts, each shot also leaves the second muzzle, if there is one.
  bool FiresDoubleShots() const;

 private:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;
  void OnFrame() override;

  void GameController_LetsGo();
  void GameController_Gameover();
  platform::Routine ShootTabs();

  void Spin(float deltaTime);
  void Aim();
  // The keys and the gamepad: a held turning key turns the aim, the stick points it.
  void Steer(float deltaTime);
  void AimAt(platform::Vector2 screenPoint);
  void ChooseTabletColor();
  void ShowHealth();
  void LaunchTablet(platform::GameObject& muzzle, platform::Vector3 direction);
};
