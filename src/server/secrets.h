#pragma once
// Account secrets and session tokens: random from the system's CSPRNG, kept only as hashes.
// A device secret is hashed slowly and salted (Argon2id); a session secret, already 256 random
// bits, is kept as its SHA-256. Comparisons take the same time whatever the bytes.
#include <cstdint>
#include <string>

// Three passes over 1 MiB: about a millisecond. Each hash maps and faults in its memory afresh,
// and 8 MiB at a few hundred sign-ins a second made the kernel's page-table lock the server's
// bottleneck; the secret is 256 random bits, so the hash guards a leak, not a guessable word.
struct SecretHashCost {
  uint64_t operations = 3;
  size_t memoryBytes = 1u << 20;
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
