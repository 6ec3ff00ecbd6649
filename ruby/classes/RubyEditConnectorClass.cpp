/*
 * Defines, in Ruby source, a connector object that compares and calculates by its index and also
 * equals its name, and teaches String to compare with it. Both sides need code because Ruby asks
 * the left operand. With index 2, connector + 1 gives 3.
 */
#include "ruby/classes/RubyEditConnectorClass.h"

#include "ruby/host/RubyConvert.h"


namespace {

constexpr const char* kConnectorPrelude = R"RUBY(
class RubyEditConnector
  include Comparable
  def initialize(i, s)
    @index = i
    @name = s
  end
  attr_reader :index, :name
  def ==(v)
    @index == v || @name == v
  end
  def coerce(v)
    [RubyEditConnector.new(v, ''), self]
  end
  def <=>(v)
    case v
    when RubyEditConnector then @index <=> v.index
    when Numeric then @index <=> v
    else
      begin
        a, b = v.coerce(self)
        a <=> b
      rescue StandardError
        nil
      end
    end
  end
  [:+, :-, :*, :/].each do |op|
    define_method(op) do |v|
      case v
      when RubyEditConnector then @index.send(op, v.index)
      when Numeric then @index.send(op, v)
      else
        a, b = v.coerce(self)
        a.index.send(op, b.index)
      end
    end
  end
end
class String
  alias_method :__corvane_string_eq, :==
  def ==(s)
    s.is_a?(RubyEditConnector) ? s == self : __corvane_string_eq(s)
  end
  def ===(s)
    s.is_a?(RubyEditConnector) ? s == self : eql?(s)
  end
end
)RUBY";

} // namespace

void InitRubyEditConnectorClass()
{
    int state = 0;
    // Must run once per interpreter: a second run would alias the patched == under the saved name,
    // and comparing two Strings would then recurse without end.
    RubyEvalString(kConnectorPrelude, &state);
    if (state != 0)
        rb_raise(rb_eRuntimeError, "the RubyEditConnector prelude failed");
}
