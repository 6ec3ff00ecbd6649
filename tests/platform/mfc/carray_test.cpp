/*
 * Drives CArray through growth, insertion, removal and refused indexes, checking whole contents
 * through a copy in a std::vector. The steps inside a test build on one another, so a changed
 * early step shifts the values expected later. The last test uses CStringArray to insert elements
 * taken from the array itself.
 */
#include "platform/mfc/CArray.h"
#include "platform/mfc/CStringArray.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> Items(const CArray<int, int>& a)
{
    return std::vector<int>(a.GetData(), a.GetData() + a.GetSize());
}

TEST(CArray, GrowsInsertsAndRemoves)
{
    CArray<int, int> a;
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(a.Add(1), 0);
    EXPECT_EQ(a.Add(2), 1);
    a.InsertAt(1, 9, 2);
    EXPECT_EQ(Items(a), (std::vector<int>{1, 9, 9, 2}));
    a.InsertAt(6, 5); // beyond the end: the gap is zero-filled
    EXPECT_EQ(Items(a), (std::vector<int>{1, 9, 9, 2, 0, 0, 5}));
    a.RemoveAt(1, 2);
    // Five elements are left here, so index 5 is one past the end and the array grows by one.
    a.SetAtGrow(5, 7);
    EXPECT_EQ(Items(a), (std::vector<int>{1, 2, 0, 0, 5, 7}));
    a.SetSize(2, 1024);
    a[1] = 3;
    a.ElementAt(0) += 10;
    EXPECT_EQ(Items(a), (std::vector<int>{11, 3}));
    EXPECT_EQ(a.GetUpperBound(), 1);

    CArray<int, int> b;
    b.Copy(a);
    EXPECT_EQ(b.Append(a), 2);
    EXPECT_EQ(b.Append(b), 4); // appending itself doubles it
    EXPECT_EQ(b.GetCount(), 8);
    a.InsertAt(1, &b);
    EXPECT_EQ(a.GetSize(), 10);
    a.RemoveAll();
    EXPECT_EQ(a.GetSize(), 0);
}

TEST(CArray, IndexOutsideTheArrayThrows)
{
    CArray<int, int> a;
    a.SetSize(3);
    EXPECT_THROW(a.GetAt(3), CInvalidArgException);
    EXPECT_THROW(a[-1], CInvalidArgException);
    EXPECT_THROW(a.SetAt(3, 0), CInvalidArgException);
    // Index 2 is valid, but two elements from there would reach past size 3.
    EXPECT_THROW(a.RemoveAt(2, 2), CInvalidArgException);
    EXPECT_THROW(a.SetSize(-1), CInvalidArgException);
    EXPECT_THROW(a.InsertAt(-1, 0), CInvalidArgException);
    EXPECT_EQ(a.GetSize(), 3);
}

TEST(CArray, InsertingAnElementOfItselfCopiesItFirst)
{
    CStringArray a;
    a.Add("one");
    a.Add(CString("two"));
    for (int i = 0; i < 40; ++i) // enough to move the storage
        a.InsertAt(0, a[a.GetUpperBound()]);
    EXPECT_EQ(a.GetSize(), 42);
    EXPECT_TRUE(a[0] == "two");
    // Each round puts another "two" in front, so "one" moves from index 0 to 40.
    EXPECT_TRUE(a[40] == "one");
    a.Add(a[0]);
    EXPECT_TRUE(a[42] == "two");
}

} // namespace
