/*
 * Makes random secrets and turns secrets into the text the server stores. SlowHash draws a fresh
 * salt and writes cost, salt and digest into one string; SlowHashMatches parses that string and
 * runs Argon2id again with what it finds there. Each run borrows an arena from the shared lender
 * and hands it to the library through a thread-local pointer.
 */
#include "server/secrets.h"

#include <argon2.h>
#include <sodium.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>
#include <semaphore>
#include <thread>

#include <stdexcept>
#include <vector>

void Secrets::Initialise() {
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not start");
}

// 32 bytes give 64 lower-case digits. sodium_bin2hex also writes a closing zero, hence the extra
// character, dropped again before returning.
std::string Secrets::RandomHex(size_t bytes) {
  std::vector<unsigned char> raw(bytes);
  randombytes_buf(raw.data(), raw.size());
  std::string hex(bytes * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), raw.data(), raw.size());
  hex.pop_back();
  return hex;
}

namespace {
constexpr size_t kSaltBytes = 16;
constexpr size_t kHashBytes = 32;

// Argon2's working memory is lent from a few kept arenas, one per hash running: mapping it afresh
// for every hash (as libsodium does) and unmapping it stops every core running the server's
// threads, and at a few hundred sign-ins a second that was the server's bottleneck. At most one
// hash per core runs at once, so the arenas stay as few as the cores.
class ArenaLender {
 public:
  // hardware_concurrency may answer 0 when it cannot tell; a count of 0 would leave the first
  // Borrow waiting for good.
  ArenaLender() : running(std::max(1u, std::thread::hardware_concurrency())) {}

  // Waits for a free slot before taking the mutex: waiting with it held would keep GiveBack from
  // returning an arena. A new arena starts empty and is sized by LendArena.
  std::unique_ptr<std::vector<uint8_t>> Borrow() {
    running.acquire();
    std::lock_guard lock(mutex);
    if (kept.empty()) return std::make_unique<std::vector<uint8_t>>();
    auto arena = std::move(kept.back());
    kept.pop_back();
    return arena;
  }
  void GiveBack(std::unique_ptr<std::vector<uint8_t>> arena) {
    {
      std::lock_guard lock(mutex);
      kept.push_back(std::move(arena));
    }
    // Released only after the arena is back in kept; a borrower woken earlier could find none and
    // make one more than there are slots.
    running.release();
  }

 private:
  std::counting_semaphore<> running;
  std::mutex mutex;
  std::vector<std::unique_ptr<std::vector<uint8_t>>> kept;
};

ArenaLender lender;
// The library's allocation callback takes no argument of ours, so Argon2id leaves the borrowed
// arena here for LendArena on the same thread.
thread_local std::vector<uint8_t>* lent = nullptr;

int LendArena(uint8_t** memory, size_t bytes) {
  // An arena only grows: once it has held a 4096 KiB hash, later ones of that size need no new
  // memory.
  if (lent->size() < bytes) lent->resize(bytes);
  *memory = lent->data();
  return ARGON2_OK;
}

// Nothing is freed: the memory still belongs to the arena's vector.
void KeepArena(uint8_t*, size_t) {}

std::vector<uint8_t> Argon2id(const std::string& secret, const std::vector<uint8_t>& salt, const SecretHashCost& cost) {
  std::vector<uint8_t> hash(kHashBytes);
  std::vector<uint8_t> saltCopy = salt;
  argon2_context context{};
  context.out = hash.data();
  context.outlen = static_cast<uint32_t>(hash.size());
  context.pwd = reinterpret_cast<uint8_t*>(const_cast<char*>(secret.data()));
  context.pwdlen = static_cast<uint32_t>(secret.size());
  context.salt = saltCopy.data();
  context.saltlen = static_cast<uint32_t>(saltCopy.size());
  context.t_cost = cost.passes;
  context.m_cost = cost.memoryKiB;
  context.lanes = 1;
  context.threads = 1;
  context.version = ARGON2_VERSION_13;
  context.allocate_cbk = LendArena;
  context.free_cbk = KeepArena;
  context.flags = ARGON2_DEFAULT_FLAGS;
  std::unique_ptr<std::vector<uint8_t>> arena = lender.Borrow();
  lent = arena.get();
  const int result = argon2_ctx(&context, Argon2_id);
  // Given back before the result is checked, so an error code from the library costs no slot.
  lender.GiveBack(std::move(arena));
  if (result != ARGON2_OK) throw std::runtime_error(std::string("argon2: ") + argon2_error_message(result));
  return hash;
}

std::string Hex(const std::vector<uint8_t>& bytes) {
  std::string hex(bytes.size() * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), bytes.data(), bytes.size());
  hex.pop_back();
  return hex;
}

std::vector<uint8_t> Bytes(const std::string& hex) {
  std::vector<uint8_t> bytes(hex.size() / 2);
  size_t length = 0;
  if (hex.size() % 2 != 0 ||
      sodium_hex2bin(bytes.data(), bytes.size(), hex.data(), hex.size(), nullptr, &length, nullptr) != 0 ||
      length != bytes.size())
    throw std::invalid_argument("not hex");
  return bytes;
}
}  // namespace

std::string Secrets::SlowHash(const std::string& secret, const SecretHashCost& cost) {
  std::vector<uint8_t> salt(kSaltBytes);
  randombytes_buf(salt.data(), salt.size());
  return "argon2id$t=" + std::to_string(cost.passes) + "$m=" + std::to_string(cost.memoryKiB) + "$" + Hex(salt) + "$" +
         Hex(Argon2id(secret, salt, cost));
}

// The cost comes from the stored hash, not the current setting, so hashes made at an older cost
// still match after the setting changes.
bool Secrets::SlowHashMatches(const std::string& hash, const std::string& secret) {
  unsigned passes = 0;
  unsigned memory = 0;
  char salt[2 * kSaltBytes + 1] = {};
  char digest[2 * kHashBytes + 1] = {};
  if (std::sscanf(hash.c_str(), "argon2id$t=%u$m=%u$%32[0-9a-f]$%64[0-9a-f]", &passes, &memory, salt, digest) != 4)
    return false;
  try {
    const std::vector<uint8_t> expected = Bytes(digest);
    const std::vector<uint8_t> got = Argon2id(secret, Bytes(salt), SecretHashCost{passes, memory});
    return expected.size() == got.size() && sodium_memcmp(expected.data(), got.data(), got.size()) == 0;
  } catch (const std::exception&) {
    return false;
  }
}

std::string Secrets::Sha256Hex(const std::string& text) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(text.data()), text.size());
  char hex[crypto_hash_sha256_BYTES * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
  return hex;
}

bool Secrets::EqualInConstantTime(const std::string& a, const std::string& b) {
  // Sizes first: sodium_memcmp reads a.size() bytes from both, which would run past the end of a
  // shorter b.
  return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}
