/*
 * Checks the account service through its HTTP replies: signing in, bearer tokens and their expiry,
 * and the rules for player names. Each test creates its own server object and registers two fresh
 * players, so one player's credentials or name can be tried against the other's. The first test
 * moves the server's clock forward to age a token, so its steps depend on their order. The second
 * carries name state from step to step, with one player holding a name while the other is refused.
 */
#include <gtest/gtest.h>

#include "services_process.h"

namespace {
TEST(AccountsApi, AnAccountSignsInWithItsSecretOnlyAndTokensAreCheckedAndExpire) {
  ServicesProcess server;
  server.SetClock("2027-03-01T12:00:00Z");
  const ServicesProcess::Player alice = server.NewPlayer();
  const ServicesProcess::Player bob = server.NewPlayer();
  EXPECT_NE(alice.id, bob.id);
  EXPECT_EQ(alice.secret.size(), 64u);
  EXPECT_NE(alice.secret, bob.secret);

  const Reply me = server.Get("/v1/me", alice.token);
  ASSERT_EQ(me.status, 200) << me.body;
  EXPECT_EQ(me.json["account_id"], alice.id);

  // The same answer for a wrong secret and an unknown account.
  const Reply wrongSecret = server.Post("/v1/sessions", {{"account_id", alice.id}, {"secret", bob.secret}});
  const Reply unknown = server.Post("/v1/sessions", {{"account_id", "999999"}, {"secret", alice.secret}});
  EXPECT_EQ(wrongSecret.status, 401);
  EXPECT_EQ(unknown.status, 401);
  // Identical bodies keep a caller from learning which account ids exist.
  EXPECT_EQ(wrongSecret.body, unknown.body);

  // A token is a session id and a secret joined by a dot. Splitting at the first dot lets the list
  // below pair one player's valid half with a wrong other half.
  const std::string aliceSession = alice.token.substr(0, alice.token.find('.'));
  const std::string bobSecret = bob.token.substr(bob.token.find('.') + 1);
  const std::string refused[] = {
      "",                                 // no token at all
      "nonsense",                         // malformed
      aliceSession + "." + bobSecret,     // another player's secret on her session
      aliceSession + "." + std::string(64, '0'),
      std::string(32, 'a') + "." + bobSecret,  // no such session
      alice.token + "0",
  };
  for (const std::string& token : refused) {
    const Reply reply = server.Get("/v1/me", token);
    EXPECT_EQ(reply.status, 401) << token;
    EXPECT_EQ(reply.json["error"]["code"], "unauthorized") << token;
  }
  // The token itself is still valid here, so the refusal can only come from the scheme's spelling.
  const Reply lowerCaseScheme = server.Call("GET", "/v1/me", "", "", {{"Authorization", "bearer " + alice.token}});
  EXPECT_EQ(lowerCaseScheme.status, 401);

  // The token was issued at noon the day before: it must work after 23 hours 59 minutes and fail
  // one second past 24 hours, with its own error code instead of the general one.
  server.SetClock("2027-03-02T11:59:00Z");
  EXPECT_EQ(server.Get("/v1/me", alice.token).status, 200);
  server.SetClock("2027-03-02T12:00:01Z");
  const Reply expired = server.Get("/v1/me", alice.token);
  EXPECT_EQ(expired.status, 401);
  EXPECT_EQ(expired.json["error"]["code"], "token_expired");
  // Expiry ends the session, not the account: the same secret opens a new one.
  const Reply again = server.Post("/v1/sessions", {{"account_id", alice.id}, {"secret", alice.secret}});
  ASSERT_EQ(again.status, 201);
  EXPECT_EQ(server.Get("/v1/me", again.json["token"]).status, 200);

  // Neither a secret nor a token ever reaches the log.
  const std::string log = server.Log();
  // substr(33) skips the 32-character session id and the dot, so only the secret half of the token
  // is searched for.
  for (const std::string& secret : {alice.secret, bob.secret, alice.token.substr(33), bobSecret})
    EXPECT_EQ(log.find(secret), std::string::npos);
}

TEST(AccountsApi, NamesAreValidatedAndUniqueWhateverTheCase) {
  ServicesProcess server;
  const ServicesProcess::Player alice = server.NewPlayer();
  const ServicesProcess::Player bob = server.NewPlayer();
  EXPECT_EQ(server.Get("/v1/me", alice.token).json["name"], nullptr);

  const Reply set = server.Call("PUT", "/v1/me/name", alice.token, R"({"name":"Zoë Kraft"})");
  ASSERT_EQ(set.status, 200) << set.body;
  EXPECT_EQ(server.Get("/v1/me", alice.token).json["name"], "Zoë Kraft");

  // Ë against ë means the comparison has to fold case beyond ASCII.
  const Reply taken = server.Call("PUT", "/v1/me/name", bob.token, R"({"name":"ZOË KRAFT"})");
  EXPECT_EQ(taken.status, 409);
  EXPECT_EQ(taken.json["error"]["code"], "name_taken");
  // Her own name again, in other letters, is hers to take.
  EXPECT_EQ(server.Call("PUT", "/v1/me/name", alice.token, R"({"name":"zoë kraft"})").status, 200);

  for (const char* body : {R"({"name":"ab"})", R"({"name":"evil\u202Eredro"})", R"({"name":"tab\there"})",
                           R"({"name":""})", R"({"name":12})", R"({"name":"Bob","extra":1})"}) {
    const Reply refused = server.Call("PUT", "/v1/me/name", bob.token, body);
    EXPECT_EQ(refused.status, 400) << body;
    EXPECT_TRUE(refused.json["error"]["message"].is_string()) << body;
  }
  // No refused request may leave a name behind; the valid one that follows shows this account
  // could be named all along.
  EXPECT_EQ(server.Get("/v1/me", bob.token).json["name"], nullptr);
  EXPECT_EQ(server.Call("PUT", "/v1/me/name", bob.token, R"({"name":"Bob Brown"})").status, 200);
}
}  // namespace
