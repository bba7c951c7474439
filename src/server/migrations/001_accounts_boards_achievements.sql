-- Players, sessions, the boards' best scores per span, achievement progress, report answers
-- and the cross-promotion feed. Moments are microseconds since 1970 UTC, from the server's clock. Plain SQL that distributed PostgreSQL-compatible databases run
-- too: no triggers, no stored procedures.

CREATE TABLE players (
  id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  secret_hash text NOT NULL,
  name text,
  name_key text,
  created_us bigint NOT NULL
);
CREATE UNIQUE INDEX players_name_key ON players (name_key) WHERE name_key IS NOT NULL;

-- Only the secret's hash is kept: the token shown once to the client holds the secret.
CREATE TABLE sessions (
  id uuid PRIMARY KEY,
  player_id bigint NOT NULL REFERENCES players (id),
  secret_hash text NOT NULL,
  expires_us bigint NOT NULL
);
CREATE INDEX sessions_player ON sessions (player_id);

-- One row per board, span, period and player: the best score of that period. Partitioned by
-- board and span so each board and span can move to its own storage or node.
CREATE SEQUENCE board_scores_seq;
CREATE TABLE board_scores (
  board smallint NOT NULL,
  span smallint NOT NULL,
  period integer NOT NULL,
  player_id bigint NOT NULL,
  score bigint NOT NULL,
  achieved_us bigint NOT NULL,
  seq bigint NOT NULL,
  PRIMARY KEY (board, span, period, player_id)
) PARTITION BY LIST (board);
CREATE TABLE board_scores_b0 PARTITION OF board_scores FOR VALUES IN (0) PARTITION BY LIST (span);
CREATE TABLE board_scores_b1 PARTITION OF board_scores FOR VALUES IN (1) PARTITION BY LIST (span);
CREATE TABLE board_scores_b0_today PARTITION OF board_scores_b0 FOR VALUES IN (0);
CREATE TABLE board_scores_b0_week PARTITION OF board_scores_b0 FOR VALUES IN (1);
CREATE TABLE board_scores_b0_all PARTITION OF board_scores_b0 FOR VALUES IN (2);
CREATE TABLE board_scores_b1_today PARTITION OF board_scores_b1 FOR VALUES IN (0);
CREATE TABLE board_scores_b1_week PARTITION OF board_scores_b1 FOR VALUES IN (1);
CREATE TABLE board_scores_b1_all PARTITION OF board_scores_b1 FOR VALUES IN (2);
-- Other servers' changes are read in sequence order to keep each server's rank order in step.
CREATE INDEX board_scores_by_seq ON board_scores (seq);

CREATE TABLE achievement_progress (
  player_id bigint NOT NULL REFERENCES players (id),
  achievement smallint NOT NULL,
  progress double precision NOT NULL,
  completed_us bigint,
  PRIMARY KEY (player_id, achievement)
);
CREATE INDEX achievement_completed ON achievement_progress (achievement) WHERE completed_us IS NOT NULL;

-- The answer given to each report, so a retry of the same id gets the same answer.
CREATE TABLE reports (
  player_id bigint NOT NULL REFERENCES players (id),
  report_id text NOT NULL,
  request_digest text NOT NULL,
  status smallint NOT NULL,
  answer text NOT NULL,
  received_us bigint NOT NULL,
  PRIMARY KEY (player_id, report_id)
);

CREATE TABLE promotions (
  id integer GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  position integer NOT NULL,
  picture text NOT NULL,
  link text NOT NULL,
  name text NOT NULL,
  active boolean NOT NULL DEFAULT true
);
