/*
 * Evaluates an expression text with muParser, building the parser at the first Calculate and
 * keeping it until the text changes. Later calls only write the two parameter slots and evaluate
 * again. Failures of either step meet at one exit that logs once and answers the base value.
 */
#include "actors/stats/Formula.h"

#include <muParser.h>

#include <cmath>

#include "engine/core/Log.h"

namespace actors {

struct Formula::Compiled {
  mu::Parser parser;
  double baseVal = 0;
  double tier = 0;
};

Formula::Formula() = default;
Formula::Formula(std::string expression) : expression_(std::move(expression)) {}
// Only the text is copied; the copy builds its own parser and logs its own first failure.
Formula::Formula(const Formula& other) : expression_(other.expression_) {}
Formula::~Formula() = default;

Formula& Formula::operator=(const Formula& other) {
  if (this != &other) SetExpression(other.expression_);
  return *this;
}

void Formula::SetExpression(std::string expression) {
  expression_ = std::move(expression);
  compiled_.reset();
  failureLogged_ = false;
}

float Formula::Calculate(float baseVal, int tier) const {
  std::string failure;
  try {
    if (!compiled_) {
      auto compiled = std::make_unique<Compiled>();
      compiled->parser.DefineVar("baseVal", &compiled->baseVal);
      compiled->parser.DefineVar("tier", &compiled->tier);
      compiled->parser.SetExpr(expression_);
      // Moving the pointer leaves the Compiled object where it is, so the variable addresses given
      // to the parser stay valid.
      compiled_ = std::move(compiled);
    }
    compiled_->baseVal = baseVal;
    compiled_->tier = tier;
    const double value = compiled_->parser.Eval();
    const float result = static_cast<float>(value);
    // Tested after narrowing, so a double too large for a float is refused too.
    if (std::isfinite(result)) return result;
    failure = "its value is not a finite number";
  } catch (const mu::Parser::exception_type& error) {
    failure = error.GetMsg();
  }
  if (!failureLogged_) {
    failureLogged_ = true;
    engine::Log::Error("Formula \"" + expression_ + "\" cannot be evaluated (" + failure + "); the base value is used");
  }
  return baseVal;
}

} // namespace actors
