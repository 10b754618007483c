#pragma once

#include <memory>
#include <string>

namespace actors {

// An authored expression over two parameters, `baseVal` and `tier`, such as
// "baseVal * (1 + 0.15 * tier)". It is evaluated as arithmetic only: numbers, the two
// parameters, the usual operators and the evaluator's built-in maths functions and
// constants; nothing else is defined, and the text never reaches a script or a shell.
class Formula {
public:
  Formula();
  explicit Formula(std::string expression);
  Formula(const Formula& other);
  Formula& operator=(const Formula& other);
  ~Formula();

  const std::string& Expression() const { return expression_; }
  void SetExpression(std::string expression);

  // The expression's value for the parameters, as a float. A text that does not parse,
  // or whose value is not a finite number, gives `baseVal` unchanged; the first such
  // failure of a formula is logged with the evaluator's message.
  float Calculate(float baseVal, int tier) const;

private:
  struct Compiled;

  std::string expression_;
  // Parsed at the first Calculate, for this object only: the evaluator keeps pointers to
  // the parameter slots, which a copy must not share.
  mutable std::unique_ptr<Compiled> compiled_;
  mutable bool failureLogged_ = false;
};

} // namespace actors
