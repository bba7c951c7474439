#include "services/leaderboard.h"

#include "flow/long_lived_service.h"

void Leaderboard::OnCreate() { ClaimLongLivedInstance(*this, Instance); }
