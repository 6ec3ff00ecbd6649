#pragma once
// A toolbox over a fresh product data folder (XDG_DATA_HOME in a scratch folder), a
// modules folder of its own, a small catalogue of component types with names and tags,
// and a schematic window that records what it is asked to insert.
#include "platform/win/Clock.h"
#include "platform/win/DebugLog.h"
#include "tests/support/ModuleBench.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ScratchFolder.h"
#include "tests/toolbox/modules/ModuleFileBytes.h"
#include "toolbox/items/CGOToolboxItem.h"
#include "toolbox/items/ToolboxCatalogue.h"
#include "toolbox/lists/CToolbox.h"
#include "toolbox/modules/CModule.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The items' names, in order.
inline std::vector<CString> ItemNames(const std::vector<CGOToolboxItem*>& items)
{
    std::vector<CString> names;
    for (CGOToolboxItem* item : items)
        names.push_back(item->GetName());
    return names;
}

// The type name is what a component answers for itself, and the catalogue name is the caption the
// toolbox's catalogue gives. Tests set them apart to see which one is used.
struct TestToolboxType {
    CString typeName;
    CString catalogueName;
    std::vector<CString> tags;
    CString description;
};

// The catalogue's captions and tags, and the type names the components answer.
class TestToolboxCatalogue : public IToolboxCatalogue {
public:
    bool HasEntry(int typeId) const override { return types.count(typeId) != 0; }
    // An unknown type yields an empty name, and below no tags, instead of an exception from at().
    CString GetName(int typeId) const override { return HasEntry(typeId) ? types.at(typeId).catalogueName : CString(); }
    std::vector<CString> GetTags(int typeId) const override
    {
        return HasEntry(typeId) ? types.at(typeId).tags : std::vector<CString>();
    }
    bool HasTag(int typeId, const CString& tag) const override
    {
        const std::vector<CString> tags = GetTags(typeId);
        return std::find(tags.begin(), tags.end(), tag) != tags.end();
    }

    // The engine creates components without passing them this catalogue, so they reach it through
    // this slot. It holds one catalogue at a time and is null when no bench exists.
    static TestToolboxCatalogue*& Current()
    {
        static TestToolboxCatalogue* current = nullptr;
        return current;
    }
    std::map<int, TestToolboxType> types;
};

// A component that answers the test catalogue's type name and description.
class TestNamedComponent : public CInst {
public:
    using CInst::CInst;
    CString GetTypeName() override { return Type().typeName; }
    CString GetTypeDescription() override { return Type().description; }

private:
    // Looks the type up on each call, so a later definition takes effect at once. A type that
    // isn't in the map gets the empty entry, which is static so that the returned reference stays
    // valid. The slot must not be null here.
    const TestToolboxType& Type()
    {
        static const TestToolboxType none;
        const auto& types = TestToolboxCatalogue::Current()->types;
        const auto found = types.find(GetTypeId());
        return found == types.end() ? none : found->second;
    }
};

// Each call adds one entry, so a test can tell one insertion of two items from two insertions of
// one.
class RecordingToolboxTarget : public IToolboxTarget {
public:
    int GetInsertCount(IToolboxPlaceable*) override { return insertCount; }
    // Only the toolbox's own items come here.
    void InsertItems(const std::vector<IToolboxPlaceable*>& items) override
    {
        std::vector<CGOToolboxItem*> list;
        for (IToolboxPlaceable* item : items)
            list.push_back(static_cast<CGOToolboxItem*>(item));
        inserted.push_back(list);
    }
    void SetToolbox(ISchematicToolbox* toolbox) override { attached = toolbox; }

    ISchematicToolbox* attached = nullptr;
    bool InsertItemsAt(const std::vector<IToolboxPlaceable*>& items, POINT screenPoint) override
    {
        std::vector<CGOToolboxItem*> list;
        for (IToolboxPlaceable* item : items)
            list.push_back(static_cast<CGOToolboxItem*>(item));
        // The drop is recorded before the answer, so a refused one shows up here too.
        drops.push_back({list, screenPoint});
        return dropsTaken;
    }

    struct Drop {
        std::vector<CGOToolboxItem*> items;
        POINT point;
    };
    // The same answer for each item. At 0 the toolbox's items are disabled, while at -1 they are
    // not.
    int insertCount = -1;
    bool dropsTaken = true;
    std::vector<std::vector<CGOToolboxItem*>> inserted;
    std::vector<Drop> drops;
};

// The process clock's sleeps move virtual time only.
class VirtualSleepClock : public IClock {
public:
    // Installs itself for the whole process, and its end sets the clock to null, so keep one at a
    // time.
    VirtualSleepClock() { SetClock(this); }
    ~VirtualSleepClock() override { SetClock(nullptr); }
    uint64_t NowMicroseconds() override { return now; }
    // Widened before multiplying. 5,000,000 ms would give 5,000,000,000 microseconds, which does
    // not fit in 32 bits.
    void SleepMilliseconds(uint32_t ms) override { now += uint64_t(ms) * 1000; }
    uint64_t now = 0;
};

struct DebugLines {
    DebugLines()
    {
        // The hook captures this object, so it must stay in place while installed. The previous
        // hook is put back at the end, which means nested ones have to end in reverse order.
        previous = SetDebugLogHook([this](const char* text) { lines.push_back(text); });
    }
    ~DebugLines() { SetDebugLogHook(previous); }
    DebugLogHook previous;
    std::vector<std::string> lines;
};

// What a module file's header says.
struct TestModuleHeader {
    std::vector<std::string> tags;
    // The filter tests use 0 for a module shown in the editor and in hosts, 1 for one hidden in
    // the editor and 2 for one hidden in hosts.
    int16_t kind = 0;
    bool frontPanel = false;
    std::vector<int32_t> connectorTypes;
    std::string help;
};

class ToolboxBench : public ModuleBench {
public:
    ToolboxBench()
        : m_data("XDG_DATA_HOME", m_folder / "data"), m_config("XDG_CONFIG_HOME", m_folder / "config")
    {
        TestToolboxCatalogue::Current() = &catalogue;
        // Created here and not in the initialiser list, so both environment variables already
        // point into the scratch folder.
        toolbox = std::make_unique<CToolbox>(&catalogue, CString(ModulesFolder().c_str()));
        toolbox->AttachSchematic(&target);
    }
    ~ToolboxBench() { TestToolboxCatalogue::Current() = nullptr; }

    // A component type the toolbox offers (flag 0x01 unless given).
    void DefineType(int typeId, TestToolboxType type, DWORD flags = 0x01, const std::vector<int>& inputs = {})
    {
        std::vector<TestConnectorEntry> entries;
        for (int input : inputs)
            entries.push_back({input, CString(), 0, 0});
        Catalogue().Define(typeId, entries, {}).SetFlags(flags);
        // Makes new components of this type answer their names from the test catalogue.
        Catalogue().Register<TestNamedComponent>(typeId);
        // The last use of the argument, since its contents are moved away. Defining a type again
        // replaces its entry.
        catalogue.types[typeId] = std::move(type);
    }
    // A module item without file.
    CGOToolboxItem* AddModuleItem(const CString& name, const CString& help = CString())
    {
        auto entry = std::make_unique<CModule>();
        entry->SetName(name);
        // Empty help is not set at all, which leaves the entry as one that never had any.
        if (!help.IsEmpty())
            entry->SetHelpText(help);
        return toolbox->AppendItem(std::make_unique<CGOToolboxItem>(catalogue, std::move(entry)));
    }
    // The type has to be defined first. The toolbox owns the new item and the caller only borrows
    // it.
    CGOToolboxItem* AddComponentItem(int typeId)
    {
        return toolbox->AppendItem(std::make_unique<CGOToolboxItem>(catalogue, CreateInstanceOfType(nullptr, typeId, nullptr, 0, 0)));
    }

    // A module file holding a header only (enough for the toolbox's scan).
    static void WriteModuleFile(const std::string& path, const std::string& name, const TestModuleHeader& header = TestModuleHeader())
    {
        // The data folder starts out fresh, so the folders leading to the file may not exist yet.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ModuleFileBytes b;
        // The fields are written in the order in which a reader takes them, with each list behind
        // its count. Two connector types are written as 2 followed by the two values.
        b.I16(157).Str(name).I32(0).I32(int32_t(header.connectorTypes.size()));
        for (int32_t type : header.connectorTypes)
            b.I32(type);
        b.U8(1).Str(header.help).Str("").I16(header.kind).U8(header.frontPanel ? 1 : 0).F32(1).F32(1);
        b.I32(int32_t(header.tags.size()));
        for (const std::string& tag : header.tags)
            b.Str(tag);
        b.WriteTo(path);
    }

    std::string ModulesFolder() const { return m_folder / "install/Modules"; }
    // Lies below the folder that the constructor puts in XDG_DATA_HOME, so a scan finds the files
    // written here.
    std::string UserFolder() const { return m_folder / "data/Corvane/Modules/User"; }
    std::string DataFolder() const { return m_folder / "data/Corvane"; }

    TestToolboxCatalogue catalogue;
    RecordingToolboxTarget target;
    // Declared after the catalogue and the target it is given pointers to, so it is destroyed
    // before them.
    std::unique_ptr<CToolbox> toolbox;

private:
    // Must stay ahead of the two variables below, whose values are built from its path.
    ScratchFolder m_folder;
    ScopedEnvironmentVariable m_data;
    ScopedEnvironmentVariable m_config;
    ScopedEngineSettings m_settings;
};
