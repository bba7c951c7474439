// The reverse-proxy example of packaging/ as shipped, run by nginx with a throwaway certificate
// in front of the real server: HTTPS reaches the API, the proxy's own caps and headers hold.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "services_process.h"

namespace {
// Binds to port 0, which makes the kernel pick an unused port, reads the choice back and closes
// the socket so that nginx can take the port.
int FreePort() {
  const int probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  close(probe);
  // The port is held in network byte order; without ntohs a little-endian machine would return its
  // two bytes swapped.
  return ntohs(address.sin_port);
}

// A file that can't be opened gives an empty string; Rendered() then reports each mark as not
// found.
std::string ReadFile(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The example with only its four marked lines changed.
std::string Rendered(const std::string& dir, int listenPort, int serverPort) {
  std::string conf = ReadFile(std::string(PILLSTORM_SOURCE_DIR) + "/packaging/services/nginx-pillstorm-services.conf");
  const std::pair<const char*, std::string> marks[] = {
      {"@LISTEN@", "listen 127.0.0.1:" + std::to_string(listenPort) + " ssl http2;"},
      {"@CERT@", "ssl_certificate " + dir + "/cert.pem;"},
      {"@KEY@", "ssl_certificate_key " + dir + "/key.pem;"},
      {"@UPSTREAM@", "server 127.0.0.1:" + std::to_string(serverPort) + ";"},
  };
  for (const auto& [mark, line] : marks) {
    // A mark counts only as a comment at the very end of its line, as in "# @LISTEN@".
    const size_t at = conf.find(std::string("# ") + mark + "\n");
    EXPECT_NE(at, std::string::npos) << mark;
    if (at == std::string::npos) continue;
    // Start of the marked line. On the first line rfind finds nothing, and npos + 1 wraps to 0,
    // the start of the text.
    const size_t start = conf.rfind('\n', at) + 1;
    // Replaces the whole line, the old directive and the mark included, but leaves its line break.
    conf.replace(start, conf.find('\n', at) - start, line);
  }
  return conf;
}

TEST(Proxy, ThePackagedNginxExampleServesTheApiOverTls) {
  // nginx reaches the server over loopback, so this is the proxy address the server is told of.
  ServicesProcess server({"--trusted-proxy", "127.0.0.1"});
  const std::string dir = std::string(PILLSTORM_TEST_SCRATCH_DIR) + "/proxy-" + std::to_string(getpid());
  ASSERT_EQ(std::system(("rm -rf " + dir + " && mkdir -p " + dir + "/temp").c_str()), 0);
  // With -nodes the key has no passphrase, so nginx can start without asking for one.
  ASSERT_EQ(std::system(("openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=localhost -keyout " + dir +
                         "/key.pem -out " + dir + "/cert.pem 2>/dev/null").c_str()), 0);
  const int port = FreePort();
  // The temporary streams close at the end of their statements, so both files are complete before
  // nginx reads them.
  std::ofstream(dir + "/site.conf") << Rendered(dir, port, server.Port());
  // The packaged example is only a part of a configuration. This wraps it in an http block and
  // keeps the pid file, log and temporary files in the test's directory.
  std::ofstream(dir + "/nginx.conf") << "pid " << dir << "/nginx.pid;\nerror_log " << dir << "/error.log;\n"
                                     << "events {}\nhttp {\n  access_log off;\n  client_body_temp_path " << dir
                                     << "/temp;\n  proxy_temp_path " << dir << "/temp;\n  include " << dir << "/site.conf;\n}\n";
  ASSERT_EQ(std::system(("nginx -p " + dir + " -c " + dir + "/nginx.conf").c_str()), 0) << ReadFile(dir + "/error.log");

  httplib::SSLClient client("127.0.0.1", port);
  client.set_ca_cert_path((dir + "/cert.pem").c_str());
  client.enable_server_certificate_verification(false);  // a throwaway certificate for "localhost"
  httplib::Result health = client.Get("/v1/health");
  // Up to 50 tries 100 ms apart, about five seconds. Only a missing answer is tried again; any
  // status ends the loop.
  for (int attempt = 0; attempt < 50 && !health; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    health = client.Get("/v1/health");
  }
  ASSERT_TRUE(health) << ReadFile(dir + "/error.log");
  EXPECT_EQ(health->status, 200);
  EXPECT_EQ(health->get_header_value("Strict-Transport-Security"), "max-age=63072000");
  const httplib::Result created = client.Post("/v1/accounts", "", "application/json");
  ASSERT_TRUE(created);
  EXPECT_EQ(created->status, 201);
  // 20,000 blanks are over the size cap, so the answer is 413 before any JSON matters.
  const httplib::Result huge = client.Post("/v1/sessions", std::string(20000, ' '), "application/json");
  ASSERT_TRUE(huge);
  EXPECT_EQ(huge->status, 413);
  EXPECT_EQ(client.Get("/elsewhere")->status, 404);
  // Plain HTTP on the TLS port is refused by the proxy, never passed on.
  httplib::Client plain("127.0.0.1", port);
  const httplib::Result cleartext = plain.Get("/v1/health");
  // A dropped connection and a 400 both count as refused.
  EXPECT_TRUE(!cleartext || cleartext->status == 400);

  // Uses the same configuration as the start, because nginx finds the running process through the
  // pid file named there.
  EXPECT_EQ(std::system(("nginx -p " + dir + " -c " + dir + "/nginx.conf -s stop").c_str()), 0);
}
}  // namespace
