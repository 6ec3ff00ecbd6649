#pragma once
// A component class that answers its type name and description with fixed string
// resources and is otherwise its base.
#include "catalogue/StringResources.h"
#include "platform/mfc/CString.h"

template <class Base, unsigned NameId, unsigned DescriptionId>
class CInstNamedComponent : public Base {
public:
    using Base::Base;

    CString GetTypeName() override { return LoadStringResource(NameId); }
    CString GetTypeDescription() override { return LoadStringResource(DescriptionId); }
};
