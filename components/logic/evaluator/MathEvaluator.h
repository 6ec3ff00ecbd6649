#pragma once
// Turns a line of text such as 2*sin(pi/4)+1k into a number: a recursive-descent parse
// into a postfix list of stack items, then a run of the list on a stack of doubles that
// folds constant sub-expressions on its first run. Depends on nothing else in the system;
// one evaluator serves one thread at a time.
//
// The function "log" takes two arguments: the logarithm of the first to the base of the
// second, so log(8,2) is 3.
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace MathEvaluator {

// An operation of a function: reads its arguments, first one first, and answers the result.
using Operation = double (*)(const double* args);

class StackItem {
public:
    virtual ~StackItem() = default;
    // Acts on the value stack: top is the number of values on it.
    virtual void Evaluate(double* stack, int& top) const = 0;
    virtual bool IsFunction() const { return false; }
    virtual bool IsConstant() const { return false; }
    // How many items this item and its arguments occupy.
    virtual int ItemCount() const { return 1; }
};

class StackItemConst : public StackItem {
public:
    explicit StackItemConst(double value) : m_value(value) {}
    void Evaluate(double* stack, int& top) const override { stack[top++] = m_value; }
    bool IsConstant() const override { return true; }

private:
    double m_value;
};

class StackItemFunc : public StackItem {
public:
    StackItemFunc(Operation operation, int argumentCount, bool foldable, bool constantArguments)
        : m_operation(operation), m_argumentCount(argumentCount), m_foldable(foldable),
          m_constantArguments(constantArguments)
    {
    }
    void Evaluate(double* stack, int& top) const override;
    bool IsFunction() const override { return true; }
    bool IsConstant() const override { return m_foldable && m_constantArguments; }
    int ItemCount() const override { return m_argumentCount + 1; }

private:
    Operation m_operation;
    int m_argumentCount;
    bool m_foldable;
    bool m_constantArguments;
};

class Evaluator {
public:
    // Parentheses, signs and function arguments nest at most this deep; deeper text fails
    // to parse instead of exhausting the stack.
    static constexpr int kMaxNesting = 256;

    Evaluator();
    Evaluator(const Evaluator&) = delete;
    Evaluator& operator=(const Evaluator&) = delete;

    // True when the whole text was read and at least one item was built.
    bool Parse(const char* text);
    // False when there is nothing to evaluate. The first run without noFold folds constant
    // sub-expressions into single items.
    bool Evaluate(double& result, bool noFold = false);

    // The number of items in the postfix list.
    size_t ItemCount() const { return m_items.size(); }

private:
    struct Function {
        Operation operation;
        int argumentCount;
        bool foldable;
    };
    class Parser;

    void RegisterFunction(const std::string& name, Operation operation, int argumentCount);
    void RegisterConstant(const std::string& name, double value);
    void RunFolding(double* stack, int& top);

    std::map<std::string, Function> m_functions;
    std::map<std::string, double> m_constants;
    std::vector<std::unique_ptr<StackItem>> m_items;
    bool m_folded = false;
};

} // namespace MathEvaluator
