/*
 * Sets up a preset manager with three linked components and known values, so that tests can save
 * its chunk, disturb the values and load a chunk back. The constructor defines the connector
 * types, makes and links the components, applies a program count of 3 and only then gives them
 * their values. Bytes builds chunks by hand for comparison or for damaged input, and CCounterInst
 * counts the triggers that arrive from the manager's outputs.
 */
#pragma once
// A preset manager with two preset floats and a float array over three programs, on the
// test catalogue with the connectors of the real types; counters on its chunk outputs.
#include "catalogue/types/ConnectorType.h"
#include "shell/presets/CInstPresetFloat.h"
#include "shell/presets/CInstPresetFloatArray.h"
#include "shell/presets/CInstPresetManager.h"
#include "shell/presets/CInstPresetString.h"
#include "tests/support/EngineBench.h"
#include "tests/support/TestComponents.h"

#include <gtest/gtest.h>

#include <cstring>

namespace preset_test {

constexpr int kManager = 190, kFloat = 189, kArray = 409, kString = 536;
constexpr int kCounter = 9001, kValue = 9002;

class CCounterInst : public CInst {
public:
    using CInst::CInst;
    // Neither the call id nor the input is looked at, so two triggers with the same id count as
    // two.
    void L2R_TriggerId(CallId, int16_t) override { ++triggers; }
    int triggers = 0;
};

// Little-endian bytes of a chunk, as a host would store them.
struct Bytes {
    std::vector<BYTE> data;
    // Appends exactly n bytes with no length or terminator, so the text may hold zero bytes.
    Bytes& Raw(const char* text, size_t n)
    {
        data.insert(data.end(), text, text + n);
        return *this;
    }
    Bytes& Int(int32_t value)
    {
        // Low byte first on any machine: 258 becomes 02 01 00 00. The unsigned cast keeps a
        // negative value's bit pattern for the shift, so -2 becomes FE FF FF FF.
        for (int b = 0; b < 4; ++b)
            data.push_back(BYTE(uint32_t(value) >> (8 * b)));
        return *this;
    }
    Bytes& Float(float value)
    {
        // The bits are copied, not converted: 0.5f is 0x3F000000 and is stored as 00 00 00 3F.
        int32_t bits = 0;
        std::memcpy(&bits, &value, 4);
        return Int(bits);
    }
    Bytes& Text(const char* text)
    {
        // One length byte, then the characters without a terminator: "Cutoff" gives 06 and six
        // letters. A single byte counts up to 255 characters.
        data.push_back(BYTE(std::strlen(text)));
        return Raw(text, std::strlen(text));
    }
    Bytes& Byte(BYTE value)
    {
        data.push_back(value);
        return *this;
    }
};

// The connectors of the real preset float, float array and string types.
inline void DefinePresetTypes(TestCatalogue& c)
{
    // The first list holds the inputs and the second the outputs; a place in a list is the
    // connector number that Link takes. The name goes to input 2 of the float and string types but
    // to input 4 of the array type.
    c.Define(kFloat, {ctPreset, ctFloat, ctString, ctString, ctString, ctBoolean, ctBoolean,
                      ctFloat, ctBoolean, ctFloat},
             {ctFloat, ctTrigger, ctTrigger});
    c.Define(kArray, {ctPreset, ctInt, ctInt, ctFloat, ctString, ctString, ctString, ctBoolean,
                      ctBoolean, ctFloat, ctFloatArray, ctTrigger, ctBoolean, ctFloat},
             {ctFloatArray, ctFloat, ctInt, ctTrigger, ctTrigger});
    c.Define(kString, {ctPreset, ctString, ctString, ctString, ctFloat, ctBoolean},
             {ctString, ctTrigger, ctTrigger});
}

class PresetBench : public ::testing::Test {
protected:
    PresetBench()
    {
        TestCatalogue& c = bench.Catalogue();
        c.Define(kManager, {ctInt, ctInt, ctString, ctBoolean, ctTrigger, ctString, ctInt, ctInt,
                            ctInt, ctTrigger, ctTrigger},
                 {ctPreset, ctInt, ctString, ctString, ctTrigger, ctTrigger, ctTrigger, ctTrigger,
                  ctInt});
        DefinePresetTypes(c);
        c.Define(kCounter, {ctTrigger}, {});
        c.Define(kValue, {}, {ctInt});

        manager = bench.Make<CInstPresetManager>(kManager);
        first = bench.Make<CInstPresetFloat>(kFloat);
        second = bench.Make<CInstPresetFloat>(kFloat);
        array = bench.Make<CInstPresetFloatArray>(kArray);
        Link(manager, 0, first, 0);
        Link(manager, 0, second, 0);
        Link(manager, 0, array, 0);
        count = bench.Make<CValueInst>(kValue);
        // Set before ApplyProgramInputs runs, so that the manager finds three programs, as many as
        // each component is given stored values below.
        count->intValue = 3;
        Link(count, 0, manager, 0);
        manager->ApplyProgramInputs(false);
        failed = bench.Make<CCounterInst>(kCounter);
        loaded = bench.Make<CCounterInst>(kCounter);
        // Linked only after the program inputs were applied, so a trigger fired up to that point
        // is not counted.
        Link(manager, 7, failed, 0);
        Link(manager, 6, loaded, 0);

        // The live value comes first, then one stored value per program. Here the live 0.5 differs
        // from the first program's 0.1, so a test can tell which of the two was used.
        first->AdoptValues({0.5f, {0.1f, 0.2f, 0.3f}});
        second->AdoptValues({0.7f, {0.7f, 0.8f, 0.9f}});
        array->AdoptValues({{1.0f, 2.0f}, {{1.0f, 2.0f}, {3.0f, 4.0f}, {5.0f, 6.0f}}});
    }

    std::vector<BYTE> Chunk()
    {
        // The bytes are copied out of the manager's pointer at once, so a test can keep one chunk
        // while it changes the manager or asks for another.
        const BYTE* bytes = nullptr;
        const int32_t length = manager->GetChunk(&bytes, false);
        return std::vector<BYTE>(bytes, bytes + length);
    }
    bool Load(const std::vector<BYTE>& bytes)
    {
        return manager->SetChunk(bytes.data(), int32_t(bytes.size()), false);
    }
    // Every stored value moved away from the chunk's, so that a partly applied chunk shows.
    void Disturb()
    {
        // Each component gets a number of its own, so a value left over after a load shows where
        // it came from.
        first->AdoptValues({9.0f, {9.0f, 9.0f, 9.0f}});
        second->AdoptValues({8.0f, {8.0f, 8.0f, 8.0f}});
        array->AdoptValues({{7.0f, 7.0f}, {{7.0f, 7.0f}, {7.0f, 7.0f}, {7.0f, 7.0f}}});
        // Live and stored values are equal by now, so the switch to the second program leaves the
        // same numbers whichever of them it copies.
        manager->SelectProgram(1, true, false);
    }

    // Declared before the bench, so the settings are in place before the bench is built and
    // outlast it.
    ScopedEngineSettings settings;
    EngineBench bench;
    CInstPresetManager* manager = nullptr;
    CInstPresetFloat* first = nullptr;
    CInstPresetFloat* second = nullptr;
    CInstPresetFloatArray* array = nullptr;
    CValueInst* count = nullptr;
    CCounterInst* failed = nullptr;
    CCounterInst* loaded = nullptr;
};

} // namespace preset_test
