#pragma once
// The real server as a child process on a database of its own in the test cluster (which CTest
// starts with scripts/pg-cluster), with an HTTP client for it. Every test gets a fresh database,
// so tests run side by side.
#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

struct Reply {
  int status = 0;
  nlohmann::json json;  // null when the body is not JSON
  std::string body;
  std::string retryAfter;
  std::string allowOrigin;  // Access-Control-Allow-Origin
};

class ServicesProcess {
 public:
  // Starts on a new database in the cluster at `clusterDir` (the CTest one by default).
  explicit ServicesProcess(std::vector<std::string> flags = {}, std::string clusterDir = "");
  // A second server on the database of `other`, as servers behind one load balancer are.
  struct SameDatabase {
    const ServicesProcess& other;
  };
  explicit ServicesProcess(SameDatabase same);
  ~ServicesProcess();

  static std::string TestClusterDir();
  // "host=... port=... user=postgres password=..." of the cluster at `clusterDir`.
  static std::string ClusterAddress(const std::string& clusterDir);

  // Starts the program again on the same database (after Kill or Stop).
  void Start();
  void Stop();  // SIGTERM, and waits
  void Kill();  // SIGKILL, and waits

  std::string DatabaseAddress() const;
  int Port() const { return port; }
  // The server's log so far.
  std::string Log() const;

  Reply Call(const std::string& method, const std::string& path, const std::string& token = "",
             const std::string& body = "", const httplib::Headers& extra = {}) const;
  Reply Post(const std::string& path, const nlohmann::json& body, const std::string& token = "") const;
  Reply Get(const std::string& path, const std::string& token) const;
  void SetClock(const std::string& isoMoment) const;

  struct Player {
    std::string id;
    std::string secret;
    std::string token;
  };
  Player NewPlayer() const;

 private:
  std::vector<std::string> flags;
  std::string clusterDir;
  std::string database;
  std::string logFile;
  pid_t child = -1;
  std::atomic<int> port{0};  // moves when the program is started again under load
};
