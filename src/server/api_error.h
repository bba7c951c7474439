#pragma once
// A refusal with its HTTP status, a stable code the client can branch on, and a message for
// people. Thrown anywhere below the HTTP layer, answered there as one JSON error.
#include <stdexcept>
#include <string>

class ApiError : public std::runtime_error {
 public:
  ApiError(int httpStatus, std::string errorCode, const std::string& message, int waitSeconds = 0)
      : std::runtime_error(message), status(httpStatus), code(std::move(errorCode)), retryAfterSeconds(waitSeconds) {}

  int status;
  std::string code;
  int retryAfterSeconds;  // 0: no Retry-After header
};
