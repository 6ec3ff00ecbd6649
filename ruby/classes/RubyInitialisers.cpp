/*
 * Holds the ordered table of start-up steps that build the Ruby API, and the Ruby text of the
 * first of them. The caller walks the rows from RubyInitialisersBegin to RubyInitialisersEnd and
 * runs each function in turn; nothing here runs the table itself. A step may use classes and
 * constants that earlier steps defined, so the order of the rows is part of the contract.
 */
#include "ruby/classes/RubyInitialisers.h"

#include "ruby/classes/RubyBitmapClasses.h"
#include "ruby/classes/RubyBrushClasses.h"
#include "ruby/classes/RubyColorClass.h"
#include "ruby/classes/RubyCustomLineCapClass.h"
#include "ruby/classes/RubyEditClass.h"
#include "ruby/classes/RubyEditConnectorClass.h"
#include "ruby/classes/RubyEditMethods.h"
#include "ruby/classes/RubyFontClass.h"
#include "ruby/classes/RubyFrameClass.h"
#include "ruby/classes/RubyGraphicsPathClass.h"
#include "ruby/classes/RubyKernelFunctions.h"
#include "ruby/classes/RubyMidiClass.h"
#include "ruby/classes/RubyModuleClasses.h"
#include "ruby/classes/RubyPenClass.h"
#include "ruby/classes/RubyRegistryClass.h"
#include "ruby/classes/RubyStringFormatClass.h"
#include "ruby/classes/RubyViewClass.h"

#include <ruby.h>

#include <iterator>

namespace {

// The cut of a call that outlived its time-out derives from Exception, not StandardError,
// so that a bare rescue in user code does not swallow it. The watchdog thread only
// sleeps; the call itself runs on the interpreter thread. Thread.handle_interrupt keeps
// the cut from landing in the clean-up.
constexpr const char* kKernelPrelude = R"RUBY(
class RubyTimeoutError < Exception; end
module Kernel
  private
  def __corvane_bounded(seconds)
    return yield unless seconds > 0
    caller_thread = Thread.current
    finished = false
    Thread.handle_interrupt(RubyTimeoutError => :never) do
      watchdog = Thread.new do
        sleep(seconds)
        caller_thread.raise(RubyTimeoutError, "timed out after #{(seconds * 1000).round} ms") unless finished
      end
      begin
        Thread.handle_interrupt(RubyTimeoutError => :immediate) { yield }
      ensure
        finished = true
        watchdog.kill
        watchdog.join
      end
    end
  end
  def __corvane_call_bounded(seconds, receiver, name, args)
    __corvane_bounded(seconds) { receiver.__send__(name, *args) }
  end
  def __corvane_eval_bounded(seconds, text)
    __corvane_bounded(seconds) { TOPLEVEL_BINDING.eval(text, "eval", 3) }
  end
  def exit!(*) = raise(SystemExit, "exit!")
  def self.exit!(*) = raise(SystemExit, "exit!")
end
def Process.exit!(*) = raise(SystemExit, "exit!")
)RUBY";

// A row may only depend on rows above it. InitKernelFunctions, for one, looks up the class
// RubyEdit by its path, which raises when the name is undefined, so it has to stay below
// InitRubyEditClass. A new class goes after whatever its initialiser looks up.
constexpr RubyInitialiser kInitialisers[] = {
    {"InitKernelPrelude", InitKernelPrelude},
    {"InitRubyPaths", InitRubyPaths},
    {"InitRubyEditClass", InitRubyEditClass},
    {"InitKernelFunctions", InitKernelFunctions},
    {"InitRubyEditMethods", InitRubyEditMethods},
    {"InitRubyEditConnectorClass", InitRubyEditConnectorClass},
    {"InitCustomModuleClass", InitCustomModuleClass},
    {"InitLineFormatClass", InitLineFormatClass},
    {"InitMidiClass", InitMidiClass},
    {"InitFrameClass", InitFrameClass},
    {"InitRegistryClass", InitRegistryClass},
    {"InitColorClass", InitColorClass},
    {"InitFontClass", InitFontClass},
    {"InitStringFormatClass", InitStringFormatClass},
    {"InitCustomLineCapClass", InitCustomLineCapClass},
    {"InitPenClass", InitPenClass},
    {"InitBrushClass", InitBrushClass},
    {"InitLinearGradientBrushClass", InitLinearGradientBrushClass},
    {"InitPathGradientBrushClass", InitPathGradientBrushClass},
    {"InitTextureBrushClass", InitTextureBrushClass},
    {"InitHatchBrushClass", InitHatchBrushClass},
    {"InitGraphicsPathClass", InitGraphicsPathClass},
    {"InitBitmapDataClass", InitBitmapDataClass},
    {"InitBitmapClass", InitBitmapClass},
    {"InitViewClass", InitViewClass},
};

} // namespace

// Evaluates the prelude with rb_eval_string, which does not catch Ruby exceptions: an error in the
// text unwinds through this function to the protection around the initialiser, so it must not be
// called outside one.
void InitKernelPrelude()
{
    rb_eval_string(kKernelPrelude);
}

// The table has static storage, so the pointers stay valid for the whole run.
const RubyInitialiser* RubyInitialisersBegin()
{
    return std::begin(kInitialisers);
}

// One past the last row, not a row to run. It follows from the array's size, so adding a row needs
// no count elsewhere.
const RubyInitialiser* RubyInitialisersEnd()
{
    return std::end(kInitialisers);
}
