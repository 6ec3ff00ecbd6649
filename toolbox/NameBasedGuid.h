#pragma once
// Class ids made from names: the same vendor and product name always give the same id,
// and different ones practically never collide, so a product exported without a class
// id of its own keeps one id across re-exports and never clashes with another in a host.
#include "platform/mfc/CString.h"
#include "base/Guid.h"

// A name-based (SHA-1, version 5) UUID of vendor and name in the product's own
// namespace, laid out as a GUID (first three fields in machine order).
GUID MakeNameBasedGuid(const CString& vendor, const CString& name);

bool IsNullGuid(const GUID& id);
