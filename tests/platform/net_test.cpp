// Web requests against a server of the test's own on 127.0.0.1.
#include "platform/outside/net.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "fixtures/local_http_server.h"
#include "platform/outside/web_answers.h"

namespace {

using platform::WebLimits;
using platform::WebRequest;

// Waits until the request is done; a request that never finishes fails the test.
void Finish(WebRequest& request) {
  // A failed ASSERT leaves this helper but not the test that called it, so the checks after it
  // still run.
  ASSERT_TRUE(fixtures::RunUntil([&] { return request.IsDone(); })) << "the request never finished";
}

// Sized to the answers in SetUp: 1000 bytes lets /at-cap through and stops the 1001 of /big, two
// redirects are enough for /hop but not for /loop, and 400 ms keeps the wait for /slow short.
WebLimits SmallLimits() {
  WebLimits limits;
  limits.maxBodyBytes = 1000;
  limits.maxRedirects = 2;
  limits.totalTimeout = std::chrono::milliseconds(400);
  return limits;
}

class WebRequestTest : public testing::Test {
 protected:
  // The paths /missing and /f are left without an answer on purpose, so that the server's own 404
  // can be tested.
  void SetUp() override {
    server.Answer("/feed", fixtures::HttpAnswer::Body("picture, link, name"));
    server.Answer("/empty", fixtures::HttpAnswer::Body(""));
    server.Answer("/hop", fixtures::HttpAnswer::Redirect(server.Url("/feed")));
    server.Answer("/loop", fixtures::HttpAnswer::Redirect(server.Url("/loop")));
    server.Answer("/to-file", fixtures::HttpAnswer::Redirect("file:///etc/passwd"));
    server.Answer("/slow", fixtures::HttpAnswer::Never());
    server.Answer("/big", fixtures::HttpAnswer::Body(std::string(1001, 'x')));
    // A chunked answer does not announce its length, so the cap has to be applied to the bytes as
    // they arrive.
    server.Answer("/big-chunked", fixtures::HttpAnswer::Chunked(std::string(1001, 'x')));
    server.Answer("/at-cap", fixtures::HttpAnswer::Chunked(std::string(1000, 'x')));
    server.Answer("/picture.png", fixtures::HttpAnswer::Body(fixtures::kTinyPng));
    server.Answer("/not-a-picture", fixtures::HttpAnswer::Body("<html>not a picture</html>"));
    // Starts like a real picture but ends early, so looking at the first bytes alone would not be
    // enough to refuse it.
    server.Answer("/cut-picture", fixtures::HttpAnswer::Body(fixtures::kTinyPng.substr(0, 40)));
    server.Answer("/gone", fixtures::HttpAnswer::Body("server trouble", 500));
    server.Answer("/drip", fixtures::HttpAnswer::Trickle("picture, link, name", std::chrono::milliseconds(100)));
    server.Answer("/drip.png", fixtures::HttpAnswer::Trickle(fixtures::kTinyPng, std::chrono::milliseconds(100)));
    server.Answer("/pause", fixtures::HttpAnswer::Trickle("picture, link, name", std::chrono::seconds(3)));
  }
  fixtures::LocalHttpServer server;
};

TEST_F(WebRequestTest, TextRequestsReportTheBodyOrWhyThereIsNone) {
  struct Case {
    std::string url;
    std::string text;   // when it succeeds
    // Parts are short where the full wording belongs to the network library; "imed out" matches
    // with either a capital or a small t.
    std::string error;  // a part of the error text; empty: success
  };
  const std::vector<Case> cases = {
      {server.Url("/feed"), "picture, link, name", ""},
      {server.Url("/empty"), "", ""},
      {server.Url("/hop"), "picture, link, name", ""},
      {server.Url("/at-cap"), std::string(1000, 'x'), ""},
      {server.Url("/missing"), "", "404"},
      {server.Url("/gone"), "", "500"},
      {server.Url("/loop"), "", "redirects"},
      {server.Url("/to-file"), "", "file"},
      {server.Url("/slow"), "", "imed out"},
      {server.Url("/big"), "", "response larger than 1000 bytes"},
      {server.Url("/big-chunked"), "", "response larger than 1000 bytes"},
      {"http://127.0.0.1:1/feed", "", "127.0.0.1"},  // nobody listens on port 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    auto request = WebRequest::GetText(c.url, SmallLimits());
    Finish(*request);
    // An empty expected error chooses the success checks, which is how /empty can succeed with an
    // empty body.
    if (c.error.empty()) {
      EXPECT_EQ(request->error(), "");
      EXPECT_EQ(request->text(), c.text);
      EXPECT_EQ(request->httpStatus(), 200);
    } else {
      EXPECT_NE(request->error().find(c.error), std::string::npos) << request->error();
      EXPECT_EQ(request->text(), "") << "a failed request hands over no body";
    }
  }
}

TEST_F(WebRequestTest, OnlyWebAddressesAreFetchedAndTheOthersFailAtOnce) {
  // The list covers a missing scheme, other schemes and "httpx", which a bare test for a leading
  // "http" would let through.
  for (const std::string url : {"", "ftp://127.0.0.1/feed", "file:///etc/passwd", "gopher://127.0.0.1/",
                                "javascript:alert(1)", "127.0.0.1/feed", "httpx://127.0.0.1/"}) {
    SCOPED_TRACE(url);
    auto request = WebRequest::GetText(url);
    // Checked without Finish: a refused address has to be done as soon as GetText returns.
    EXPECT_TRUE(request->IsDone()) << "refused without a thread or a wait";
    EXPECT_EQ(request->error(), "only http and https addresses are fetched");
  }
  for (const std::string path : {"/feed", "/picture.png"}) {
    auto request = WebRequest::GetText("HTTP://127.0.0.1:" + server.Url(path).substr(17));
    Finish(*request);
    EXPECT_EQ(request->error(), "") << "the scheme is not case-sensitive";
  }
  // The refused addresses above left no trace at the server. Each request is finished before the
  // next begins, so the order is fixed.
  EXPECT_EQ(server.Requested(), (std::vector<std::string>{"/feed", "/picture.png"}));
}

TEST_F(WebRequestTest, APictureIsDecodedAndOneThatDoesNotDecodeIsAFailedDownload) {
  auto request = WebRequest::GetTexture(server.Url("/picture.png"));
  Finish(*request);
  ASSERT_EQ(request->error(), "");
  auto texture = request->texture();
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->width(), 2);
  EXPECT_EQ(texture->height(), 1);
  // Four bytes a pixel in the order red, green, blue, alpha: an opaque red one, then a blue one
  // with alpha 128.
  EXPECT_EQ(texture->pixels(), (std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 255, 128}));

  struct Case {
    std::string path;
    std::string error;
  };
  // The first three arrive with status 200 and fail in decoding, while /missing fails before there
  // is anything to decode. Even /empty, which is a success as text, is a failure as a picture.
  const std::vector<Case> failures = {
      {"/not-a-picture", "picture does not decode"},
      {"/cut-picture", "picture does not decode"},
      {"/empty", "picture does not decode"},
      {"/missing", "404"},
  };
  for (const Case& c : failures) {
    SCOPED_TRACE(c.path);
    auto failed = WebRequest::GetTexture(server.Url(c.path));
    Finish(*failed);
    EXPECT_NE(failed->error().find(c.error), std::string::npos) << failed->error();
    EXPECT_EQ(failed->texture(), nullptr);
  }
}

TEST_F(WebRequestTest, ResultsStayEmptyUntilTheRequestIsDone) {
  WebLimits patient;
  // Both limits are far longer than the test needs, so the request is still under way when its
  // results are read.
  patient.totalTimeout = std::chrono::seconds(30);
  patient.stallTimeout = std::chrono::seconds(30);
  auto request = WebRequest::GetText(server.Url("/slow"), patient);
  // Waits until the server has seen the request; before that, empty results would prove little.
  ASSERT_TRUE(fixtures::RunUntil([&] { return !server.Requested().empty(); }));
  EXPECT_FALSE(request->IsDone());
  EXPECT_EQ(request->error(), "");
  EXPECT_EQ(request->text(), "");
}

TEST_F(WebRequestTest, ReleasingARequestThatIsStillWaitingHangsUpOnTheServer) {
  WebLimits patient;
  patient.totalTimeout = std::chrono::seconds(60);
  patient.stallTimeout = std::chrono::seconds(60);
  auto request = WebRequest::GetText(server.Url("/slow"), patient);
  ASSERT_TRUE(fixtures::RunUntil([&] { return !server.Requested().empty(); }));
  // With both limits at a minute, no timeout can be what closes the connection the server sees
  // abandoned.
  request.reset();  // cancels rather than waiting out the minute
  EXPECT_TRUE(fixtures::RunUntil([&] { return server.AbandonedConnections() == 1; }));
}

// Both kinds of request, so the picture download is held to the same caps as the feed.
std::vector<std::unique_ptr<WebRequest>> BothKinds(const std::string& text, const std::string& picture,
                                                   const WebLimits& limits) {
  // Both requests are started before the caller waits for the first, so their time limits run side
  // by side. The returned vector owns them, and dropping it releases them.
  std::vector<std::unique_ptr<WebRequest>> requests;
  requests.push_back(WebRequest::GetText(text, limits));
  requests.push_back(WebRequest::GetTexture(picture, limits));
  return requests;
}

TEST_F(WebRequestTest, AServerThatStopsSendingIsGivenUpAfterTheStallTime) {
  WebLimits limits;
  limits.stallTimeout = std::chrono::seconds(1);
  // Far above the stall time, so that a request ending here can be put down to the stall.
  limits.totalTimeout = std::chrono::seconds(60);
  struct Case {
    const char* name;
    std::string path;
  };
  const Case cases[] = {{"accepts and never answers", "/slow"}, {"three seconds between bytes", "/pause"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The temporary vector lives until the loop ends, so the second request stays valid while the
    // first is being waited for.
    for (auto& request : BothKinds(server.Url(c.path), server.Url(c.path), limits)) {
      Finish(*request);
      EXPECT_NE(request->error().find("stalled"), std::string::npos) << request->error();
      EXPECT_EQ(request->texture(), nullptr);
    }
  }
}

TEST_F(WebRequestTest, ATrickleThatNeverStallsIsStillGivenUpAtTheTotalTime) {
  WebLimits limits;
  // Bytes come every 100 ms, well within five seconds, so the stall limit cannot end the request
  // and the total time has to.
  limits.stallTimeout = std::chrono::seconds(5);
  limits.totalTimeout = std::chrono::milliseconds(1500);  // the answers take over ten seconds
  for (auto& request : BothKinds(server.Url("/drip"), server.Url("/drip.png"), limits)) {
    Finish(*request);
    EXPECT_NE(request->error().find("timed out"), std::string::npos) << request->error();
    EXPECT_EQ(request->error().find("stalled"), std::string::npos) << request->error();
    // Part of the body had time to arrive, but a request that failed does not hand over a
    // fragment.
    EXPECT_EQ(request->text(), "");
  }
}

// Answers given in place of the network: served prefixes never reach the server, held ones do
// not finish until released, whoever answers them.
class WebAnswersTest : public WebRequestTest {
 protected:
  // The answers are process-wide, so one left behind would be given to later tests.
  void TearDown() override { platform::WebAnswers::Clear(); }
};

TEST_F(WebAnswersTest, AServedPrefixAnswersWithItsStatusAndBodyWithoutTheNetwork) {
  // Matching is by leading text, not by whole path segments: "/fe" covers "/feed?output=tsv" and
  // also "/feed/old", where the longer entry below takes over.
  platform::WebAnswers::Serve(server.Url("/fe"), {200, "canned, body, here"});
  platform::WebAnswers::Serve(server.Url("/feed/old"), {404, "gone"});
  platform::WebAnswers::Serve(server.Url("/pic"), {200, std::string(fixtures::kTinyPng)});
  struct Case {
    std::string path;
    std::string text;
    std::string error;
    long status;
  };
  const std::vector<Case> cases = {
      {"/feed?output=tsv", "canned, body, here", "", 200},
      {"/feed/old", "", "The requested URL returned error: 404", 404},  // the longest prefix wins
      {"/f", "", "404", 404},                                            // too short for "/fe": the server's own 404
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto request = WebRequest::GetText(server.Url(c.path));
    Finish(*request);
    EXPECT_EQ(request->text(), c.text);
    // For a success this looks for an empty string, which is found in any text, so the next line
    // is the one that checks there was no error.
    EXPECT_NE(request->error().find(c.error), std::string::npos) << request->error();
    EXPECT_EQ(c.error.empty(), request->error().empty()) << request->error();
    EXPECT_EQ(request->httpStatus(), c.status);
  }
  auto picture = WebRequest::GetTexture(server.Url("/picture.png"));
  Finish(*picture);
  ASSERT_NE(picture->texture(), nullptr) << picture->error();
  EXPECT_EQ(picture->texture()->width(), 2);
  // Served bodies are held to the size cap like downloaded ones: "canned, body, here" has 18 bytes
  // against the 5 allowed.
  auto big = WebRequest::GetText(server.Url("/feed"), [] {
    WebLimits tiny;
    tiny.maxBodyBytes = 5;
    return tiny;
  }());
  Finish(*big);
  EXPECT_EQ(big->error(), "response larger than 5 bytes");
  // The single entry comes from the case that matched no prefix.
  EXPECT_EQ(server.Requested(), std::vector<std::string>{"/f"}) << "served answers never reach the server";
}

TEST_F(WebAnswersTest, AHeldRequestIsNotDoneUntilItsPrefixIsReleased) {
  platform::WebAnswers::Serve(server.Url("/feed"), {200, "canned"});
  // Covers both requests below, the one answered from the table and the one that goes to the
  // server.
  platform::WebAnswers::Hold(server.Url("/"));
  auto canned = WebRequest::GetText(server.Url("/feed"));
  auto real = WebRequest::GetText(server.Url("/empty"));
  // The real request reaches the server although it is held: a hold delays the finish, not the
  // sending.
  ASSERT_TRUE(fixtures::RunUntil([&] { return server.Requested().size() == 1; }));
  // The server's answer has had time to arrive; the hold keeps both waiting all the same.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(canned->IsDone());
  EXPECT_FALSE(real->IsDone());
  EXPECT_EQ(canned->text(), "");
  platform::WebAnswers::Release(server.Url("/"));
  Finish(*canned);
  Finish(*real);
  EXPECT_EQ(canned->text(), "canned");
  EXPECT_EQ(real->error(), "");
}

}  // namespace
