#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/outside/game_services.h"
#include "services/local/game_services_store.h"
#include "services/online/device_account.h"
#include "services/online/online_pages.h"

// What the online provider and its link to the server share: where the server is, this
// device's account, the record that keeps every report until the server acknowledges it, the
// sign-in as it stands, and what the pages show.
struct OnlineSession {
  OnlineSession(std::string serverAddress, DeviceAccount deviceAccount, std::unique_ptr<GameServicesStore> record)
      : server(std::move(serverAddress)), account(std::move(deviceAccount)), store(std::move(record)) {}

  std::string server;  // "http://host:port", no trailing slash
  DeviceAccount account;
  std::unique_ptr<GameServicesStore> store;
  bool active = false;
  bool signedIn = false;
  std::string token;  // only while signed in; never logged
  std::vector<platform::GameServicesDone> waitingForSignIn;
  std::mt19937 random{std::random_device{}()};  // for names
  BoardView board;
  NameView name;
  std::optional<AchievementListing> achievements;
};
