// Every objective kind as one table: a row per kind, naming the run statistic it watches, whether
// it counts within one run or over many, its target at each tier and its text. The kinds are
// registered under their names, each derived from objObjective; an objective of a kind is an
// objObjective reading its row.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "world/run.hpp"

namespace glacimo {

struct KindInfo;

struct ObjectiveRow {
  std::string_view kind;
  double RunStats::*statistic;
  bool singlegame;  // within one run; otherwise a running total over runs
  std::array<double, 4> targets;
  // The text of every tier: "{n}" is the tier's target (in minutes for the time kinds), "{c}" the
  // episode's currency word, "{pull}" what pulls the currency in.
  std::string_view text;
  std::string_view first = {};  // tier 1's own text where it reads differently
  double per_unit = 1;          // target units per number in the text: 60 seconds a minute
};

std::span<const ObjectiveRow> objective_catalogue();

// The row of a kind's name, or null.
const ObjectiveRow* objective_row(std::string_view kind);
// The registered kind of a row, and of a name (null for any name that is no objective kind).
const KindInfo& objective_kind(const ObjectiveRow& row);
const KindInfo* objective_kind(std::string_view kind);

// The row's text at a tier (1..4) in episode `lvl`.
std::string objective_text(const ObjectiveRow& row, int tier, int lvl);

}  // namespace glacimo
