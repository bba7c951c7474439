/*
 * Holds the numbers of one level and handles to the viruses it uses. The level table reader fills
 * the number fields through pointers to members, and its macros turn the member names outside the
 * power counts into JSON keys, so renaming such a member also changes the key the file must use.
 */
#pragma once
#include <cstdint>
#include <vector>

#include "platform/objects/object.h"

class Enemy;

// One level's tuning record, authored in assets/levels.json.
struct Level_Data {
  int32_t playerHPowerHowManyTimes = 0;
  int32_t bombPowerHowManyTimes = 0;
  int32_t thundPowerHowManyTimes = 0;
  int32_t speedSlowPowerHowManyTimes = 0;
  int32_t shiedPowerHowManyTimes = 0;
  int32_t shootPowerHowManyTimes = 0;
  int32_t toxicPowerHowManyTimes = 0;
  int32_t rocketPowerHowManyTimes = 0;
  int32_t enemySpeedFastHowManyTimes = 0;
  // The level table reader accepts 1 to 16777216.
  int32_t totalPointsAchieve = 0;
  float fireRatePlayer = 0;
  // The level table reader accepts 1 to 100.
  int32_t generateConcurrentEnemies = 0;
  float enemiesSpeedyYellow = 0;
  float enemiesSpeedyRed = 0;
  int32_t oneBigSilverPoint = 0;
  int32_t oneSmallSilverPoint = 0;
  float oneBigSilverSpeed = 0;
  float oneSmallSilverSpeed = 0;
  float oneBigSilverDamage = 0;
  int32_t oneBigSkyPoint = 0;
  int32_t oneSmallSkyPoint = 0;
  float oneBigSkySpeed = 0;
  float oneSmallSkySpeed = 0;
  float oneBigSkyDamage = 0;
  int32_t twoBigGreenPoint = 0;
  int32_t twoSmallGreenPoint = 0;
  float twoBigGreenSpeed = 0;
  float twoSmallGreenSpeed = 0;
  float twoBigGreenDamage = 0;
  int32_t twoBigPinkPoint = 0;
  int32_t twoSmallPinkPoint = 0;
  float twoBigPinkSpeed = 0;
  float twoSmallPinkSpeed = 0;
  float twoBigPinkDamage = 0;
  int32_t twoBigSkyPoint = 0;
  int32_t twoSmallSkyPoint = 0;
  float twoBigSkySpeed = 0;
  float twoSmallSkySpeed = 0;
  float twoBigSkyDamage = 0;
  float enemiesGenerateTime = 0;
  // Parsing leaves this empty; the kinds' names travel beside it in LevelRecord.
  std::vector<platform::Handle<Enemy>> virus;
};
