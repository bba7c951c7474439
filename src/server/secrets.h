#pragma once
// Account secrets and session tokens: random from the system's CSPRNG, kept only as hashes.
// A device secret is hashed slowly and salted (Argon2id, "argon2id$t=2$m=4096$<salt>$<hash>");
// a session secret, already 256 random bits, is kept as its SHA-256. Comparisons take the same
// time whatever the bytes.
#include <cstdint>
#include <string>

// Two passes over 4 MiB: about 3 ms of one core. The secret is 256 random bits, so the hash
// guards a leaked table, not a guessable word; the cost is a setting.
struct SecretHashCost {
  uint32_t passes = 2;
  uint32_t memoryKiB = 4096;
};

class Secrets {
 public:
  static void Initialise();  // once, before any other call
  static std::string RandomHex(size_t bytes);
  static std::string SlowHash(const std::string& secret, const SecretHashCost& cost);
  static bool SlowHashMatches(const std::string& hash, const std::string& secret);
  static std::string Sha256Hex(const std::string& text);
  static bool EqualInConstantTime(const std::string& a, const std::string& b);
};
