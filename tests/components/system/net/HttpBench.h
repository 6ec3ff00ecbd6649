/*
 * Builds the wiring around one HTTP component so that a test only sets values, triggers and reads.
 * HttpBench defines the catalogue rows and links sources and probes, and GetRig and PostRig each
 * add one component with its inputs and outputs attached. A download runs on after its trigger, so
 * GetRig pumps events until the component is no longer busy. A post is read as soon as its trigger
 * returns.
 */
#pragma once
// The small engine the HTTP component tests share: the get's and post's rows, sources for
// their inputs, probes on their outputs, and the proxy variables cleared so no test asks a
// proxy.
#include "components/system/net/CInstHttpGet.h"
#include "components/system/net/CInstHttpPost.h"
#include "engine/protocol/CLink.h"
#include "platform/gdiplus/Gdiplus.h"
#include "tests/components/system/net/NetworkBench.h"

#include <cstdlib>
#include <string>

constexpr int kHttpGetId = 653;
constexpr int kHttpPostId = 605;

// No test asks a proxy.
struct NoProxies {
    NoProxies()
    {
        for (const char* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            unsetenv(name);
    }
};

class HttpBench {
public:
    HttpBench()
    {
        using T = std::initializer_list<int>;
        m_bench.Catalogue().Define(kHttpGetId, T{ctString, ctTrigger}, T{ctBitmap});
        m_bench.Catalogue().Define(kHttpPostId, T{ctString, ctString, ctStringArray, ctStringArray, ctTrigger},
                                   T{ctBoolean, ctString});
        // Each source row is numbered 9000 plus its connector type, the same sum Feed uses to find
        // the row again. A type missing from this list has no source row.
        for (int type : {ctString, ctStringArray})
            m_bench.Catalogue().Define(9000 + type, {}, {type});
        m_bench.Catalogue().Define(9200, {ctTrigger}, {ctTrigger});
    }
    template <class T> T* Make(int id) { return m_bench.Make<T>(id); }
    CValueInst* Feed(CInst* component, int input, int type)
    {
        CValueInst* source = Make<CValueInst>(9000 + type);
        CLink* link = Link(source, 0, component, input);
        // Both ends are told about the new link, which can itself fire a trigger on a probe. Tests
        // therefore compare counts before and after instead of expecting totals.
        link->GetStart()->OnLinksChanged();
        link->GetEnd()->OnLinksChanged();
        return source;
    }
    CProbeInst* Probe(CInst* component, int output)
    {
        CProbeInst* probe = Make<CProbeInst>(9200);
        CLink* link = Link(component, output, probe, 0);
        link->GetStart()->OnLinksChanged();
        link->GetEnd()->OnLinksChanged();
        return probe;
    }
    void Trigger(CInst* component, int input) { component->L2R_TriggerId(m_bench.Top()->NextTriggerId(), int16_t(input)); }
    EngineBench& Bench() { return m_bench; }

private:
    // Members are built in the order of declaration, so the proxy variables are gone before the
    // engine exists.
    NoProxies m_noProxies;
    EngineBench m_bench;
};

struct GetRig {
    // The bench has to come first, as the initialisers below call it to make and link their parts.
    HttpBench bench;
    CInstHttpGet* get = bench.Make<CInstHttpGet>(kHttpGetId);
    CValueInst* url = bench.Feed(get, 0, ctString);
    CProbeInst* fired = bench.Probe(get, 0);
    bool finished = true; // whether the last download ended in time

    // Downloads and waits for the end; answers whether the bitmap output fired.
    bool Download(const std::string& address)
    {
        url->stringValue = address.c_str();
        const size_t before = fired->triggers.size();
        bench.Trigger(get, 1);
        // The wait is bounded by PumpUntil's five seconds; on a time-out finished is false and the
        // answer below tells only what had fired by then.
        finished = PumpUntil([&] { return !get->IsBusy(); });
        return fired->triggers.size() > before;
    }
    // No image yet reads as width 0, which none of the test images has.
    UINT Width() { return get->R2L_GetBitmap(0, 0) ? get->R2L_GetBitmap(0, 0)->GetWidth() : 0; }
};

struct PostRig {
    HttpBench bench;
    CInstHttpPost* post = bench.Make<CInstHttpPost>(kHttpPostId);
    CValueInst* server = bench.Feed(post, 0, ctString);
    CValueInst* path = bench.Feed(post, 1, ctString);
    CValueInst* names = bench.Feed(post, 2, ctStringArray);
    CValueInst* values = bench.Feed(post, 3, ctStringArray);
    CProbeInst* success = bench.Probe(post, 0);
    CProbeInst* response = bench.Probe(post, 1);

    bool Post(const std::string& to, const char* where)
    {
        server->stringValue = to.c_str();
        path->stringValue = where;
        bench.Trigger(post, 4);
        // No events are pumped here, so the result is read in the state the trigger left behind.
        return post->R2L_GetBoolean(0, 0);
    }
};
