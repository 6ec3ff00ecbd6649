/*
 * Lets two halves of a plug-in talk without knowing each other's classes. Each side is given the
 * other's IConnectionPoint through connect, and then passes an IMessage to notify. The message
 * carries an id, which tells the receiver what it is, and an IAttributeList with the values stored
 * under string keys.
 */
#pragma once
// Messages between a plug-in's component and its controller when the two are separate
// objects: the connection each side offers, the message and its attributes.
#include "platform/vst3/FUnknown.h"

namespace vst3 {

using AttrID = const char*;

class IAttributeList : public FUnknown {
public:
    using Base = FUnknown;
    static constexpr Uid iid = MakeUid(0x1E5F0AEB, 0xCC7F4533, 0xA2544011, 0x38AD5EE4);

    virtual tresult setInt(AttrID id, int64 value) = 0;
    virtual tresult getInt(AttrID id, int64& value) = 0;
    virtual tresult setFloat(AttrID id, double value) = 0;
    virtual tresult getFloat(AttrID id, double& value) = 0;
    virtual tresult setString(AttrID id, const TChar* string) = 0;
    // The size counts bytes, not characters: a String128 buffer is passed as 256.
    virtual tresult getString(AttrID id, TChar* string, uint32 sizeInBytes) = 0;
    virtual tresult setBinary(AttrID id, const void* data, uint32 sizeInBytes) = 0;
    virtual tresult getBinary(AttrID id, const void*& data, uint32& sizeInBytes) = 0;

protected:
    // Protected and not virtual, so deleting through an interface pointer does not compile and the
    // virtual table gains no extra entry. Objects end through release.
    ~IAttributeList() = default;
};

class IMessage : public FUnknown {
public:
    using Base = FUnknown;
    static constexpr Uid iid = MakeUid(0x936F033B, 0xC6C047DB, 0xBB0882F8, 0x13C1E613);

    virtual FIDString getMessageID() = 0;
    virtual void setMessageID(FIDString id) = 0;
    virtual IAttributeList* getAttributes() = 0;

protected:
    ~IMessage() = default;
};

class IConnectionPoint : public FUnknown {
public:
    using Base = FUnknown;
    static constexpr Uid iid = MakeUid(0x70A4156F, 0x6E6E4026, 0x989148BF, 0xAA60D8D1);

    virtual tresult connect(IConnectionPoint* other) = 0;
    virtual tresult disconnect(IConnectionPoint* other) = 0;
    virtual tresult notify(IMessage* message) = 0;

protected:
    ~IConnectionPoint() = default;
};

} // namespace vst3
