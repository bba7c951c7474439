#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/objects/behaviour.h"
#include "platform/objects/routine.h"
#include "services/online/online_session.h"

// The online provider's conversation with the server, on routines so the frame loop never
// waits: the sign-in (a device account made on first use, then a session), and the sender,
// which sends the recorded reports oldest first while signed in, removes each once the server
// has answered it, and waits longer after each failure to reach the server (1 s doubling to
// 60 s). A refused report (implausible, unknown board) is an answer too: it is dropped with
// one log line. An expired session signs the player out; the next sign-in sends the rest.
// Lives on a persistent object.
class ServicesLink : public platform::Behaviour {
 public:
  static constexpr float kFirstRetrySeconds = 1;
  static constexpr float kLongestRetrySeconds = 60;

  // An identifier from the configuration, made safe as one segment of a path.
  static std::string PathSegment(const std::string& text);

  explicit ServicesLink(std::shared_ptr<OnlineSession> session) : session_(std::move(session)) {}

  // Answers every waiting sign-in request when the one sign-in running ends.
  void SignIn();
  // Starts the sender unless it runs already; it ends when nothing is left or the player is signed out.
  void SendPending();
  // The body of a signed-in GET of `path` ("/v1/..."), asked once the reports being sent have
  // their answers (not waiting for a sender that is between tries); nothing when signed out or
  // the server cannot be had.
  using Answer = std::function<void(std::optional<std::string> body)>;
  void Fetch(std::string path, Answer answer);
  // Asks the server to take `name`; `refused` gets why not in one line, or empty once taken.
  using NameAnswer = std::function<void(std::string refused)>;
  void SetName(std::string name, NameAnswer answer);

 private:
  platform::Routine SignInRoutine();
  platform::Routine SendRoutine();
  platform::Routine FetchRoutine(std::string path, Answer answer);
  // Gives a player who has no name yet a readable one.
  platform::Routine NameRoutine();
  platform::Routine SetNameRoutine(std::string name, NameAnswer answer);
  void FinishSignIn(bool success);

  std::shared_ptr<OnlineSession> session_;
  bool signingIn_ = false;
  bool sending_ = false;
  bool waitingToRetry_ = false;
};
