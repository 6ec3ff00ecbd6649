/*
 * Ties a component to the Ruby object that runs its code, through a counted reference that reads
 * as null once the component is gone. Much of the object's behaviour is Ruby source, evaluated
 * right after the class is defined. The $intern_ globals have no storage of their own: a read or
 * write goes to one column of the host's value table, in the row bound last. A component's row
 * must therefore be bound before its code uses them, and unbound before the row goes away.
 */
#include "ruby/classes/RubyEditClass.h"

#include "engine/protocol/CInstProxy.h"
#include "ruby/component/CInstRubyEdit.h"
#include "ruby/host/CRubyHost.h"

namespace {

// The RubyEdit object's side of the jobs: brkwEvalProc evaluates a component's code
// inside its object; setupInputVariables sets the instance variables of the inputs.
constexpr const char* kRubyEditPrelude = R"RUBY(
class RubyEdit
  # The file name and first line are what the status text reads back from a backtrace.
  def brkwEvalProc(code)
    instance_eval(code, "eval", 3)
  end
  private :brkwEvalProc
  # The short form, so that an error naming the object stays short whatever it holds.
  def inspect = Kernel.instance_method(:to_s).bind_call(self)
  # The stored Ruby state: the input and output arrays and what saveState returns.
  def doSave
    Marshal.dump([$intern_ins, $intern_outs, saveState])
  end
  def doLoad(blob)
    return unless blob.is_a?(String) && !blob.empty?
    data = Marshal.load(blob)
    return unless data.is_a?(Array)
    $intern_ins = data[0]
    $intern_outs = data[1]
    $intern_in = $intern_ins.is_a?(Array) ? $intern_ins[0] : nil
    init if respond_to?(:init, true)
    loadState(data[2]) if data.size > 2
  end
  def saveState; end
  def parse(t, f); end
  def loadState(v); end
  # The arity of a public method, -999 when the object has none of the name.
  def methodArgCount(m)
    respond_to?(m) ? method(m).arity : -999
  end
end
)RUBY";

// What a RubyEdit object holds: a counted reference to its component and, once the
// component was removed for good, the component whose deletion it owes.
struct RubyEditData {
    CInstRef component;
    // Null until the component is handed over; from then on the free function must report it.
    CInst* handedOver = nullptr;
};

// Runs inside the garbage collector, where no Ruby object may be made and no Ruby code called. It
// therefore just passes the component to the host and frees its own data.
void RubyEditObject_Free(void* pointer)
{
    auto* data = static_cast<RubyEditData*>(pointer);
    if (data->handedOver)
        GetRubyHost().OnComponentReleased(data->handedOver);
    delete data;
}

const rb_data_type_t kRubyEditType = {
    "RubyEdit", {nullptr, RubyEditObject_Free, nullptr, {}}, nullptr, nullptr, RUBY_TYPED_FREE_IMMEDIATELY,
};

VALUE RubyEditClassValue()
{
    return rb_path2class("RubyEdit");
}

RubyValueTable::Row& BoundRow()
{
    // Interpreter thread only; lives with the interpreter (the host, never destroyed).
    static RubyValueTable::Row row = RubyValueTable::kNoRow;
    return row;
}

// Ruby passes a hook the variable's name and a data pointer but no column, so the column is a
// template argument and each global gets its own pair of functions.
template <int Column>
VALUE GetGlobal(ID, VALUE*)
{
    return GetRubyHost().Values().Get(BoundRow(), Column);
}

template <int Column>
void SetGlobal(VALUE value, ID, VALUE*)
{
    GetRubyHost().Values().Set(BoundRow(), Column, value);
}

template <int Column>
void DefineGlobal(const char* name)
{
    rb_define_hooked_variable(name, nullptr, GetGlobal<Column>, SetGlobal<Column>);
}

} // namespace

VALUE NewRubyEditObject(CInst* component)
{
    auto* data = new RubyEditData{CInstRef(component)};
    return TypedData_Wrap_Struct(RubyEditClassValue(), &kRubyEditType, data);
}

namespace {
RubyEditData* DataOf(VALUE object)
{
    return rb_typeddata_is_kind_of(object, &kRubyEditType) ? static_cast<RubyEditData*>(RTYPEDDATA_DATA(object))
                                                            : nullptr;
}
} // namespace

bool RubyIsRubyEditObject(VALUE object)
{
    return DataOf(object) != nullptr;
}

CInst* RubyEditComponentOf(VALUE object)
{
    // Null has two meanings here: the value is no RubyEdit object, or its component is gone.
    // RubyIsRubyEditObject tells them apart.
    RubyEditData* data = DataOf(object);
    return data ? data->component.Get() : nullptr;
}

bool HandOverToRubyEditObject(VALUE object, CInst* component)
{
    RubyEditData* data = DataOf(object);
    // On false nothing was stored, so the component still belongs to the caller.
    if (!data)
        return false;
    data->handedOver = component;
    return true;
}

void BindRubyEditGlobals(RubyValueTable::Row row)
{
    BoundRow() = row;
}

void UnbindRubyEditGlobals(RubyValueTable::Row row)
{
    // The test protects a later binding: if row 3 goes away while row 5 is bound, the globals keep
    // naming row 5.
    if (BoundRow() == row)
        BoundRow() = RubyValueTable::kNoRow;
}

void InitRubyEditClass()
{
    VALUE rubyEdit = rb_define_class("RubyEdit", rb_cObject);
    // Stops Ruby code from making a RubyEdit with new, dup or clone, which would have no component
    // data behind it.
    rb_undef_alloc_func(rubyEdit);
    // Reopens the class defined above. Its doLoad fills the globals before it calls init and
    // loadState, so both already see the restored inputs and outputs.
    rb_eval_string(kRubyEditPrelude);
    DefineGlobal<CInstRubyEdit::colInput>("$intern_in");
    DefineGlobal<CInstRubyEdit::colIns>("$intern_ins");
    DefineGlobal<CInstRubyEdit::colOuts>("$intern_outs");
    DefineGlobal<CInstRubyEdit::colObject>("$intern_this");
    DefineGlobal<CInstRubyEdit::colPending>("$intern_fouts");
}
