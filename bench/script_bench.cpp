// The script rewriter on a large editor-style war3map.j: preplaced units of
// 24 players created with the skin natives, trigger functions with strings
// and comments, and the setup functions.

#include <algorithm>
#include <string>

#include "bench_support.h"
#include "script/script_rewrite.h"

namespace w3x::bench {
namespace {

// About 50 bytes a line on average, as in the scripts of real maps; of the
// eight units a function creates, `skinned` use the skin native.
std::string synthesizeScript(int functions, int skinned) {
    std::string script = "globals\r\n    unit gg_unit_hfoo_0001 = null\r\n    trigger gg_trg_Init = null\r\nendglobals\r\n";
    for (int f = 0; f < functions; ++f) {
        const std::string n = std::to_string(f);
        script += "//===========================================================================\r\n";
        script += "// Trigger: Trig_" + n + "\r\n";
        script += "function Trig_" + n + "_Actions takes nothing returns nothing\r\n";
        script += "    local player p = Player(" + std::to_string(f % 24) + ")\r\n";
        script += "    local unit u\r\n";
        for (int u = 0; u < 8; ++u) {
            script += std::string("    set u = ") + (u < skinned ? "BlzCreateUnitWithSkin" : "CreateUnit") +
                      "(p, 'hfoo', " + std::to_string(u * 64) + ".0, -1024.0, 270.000" +
                      (u < skinned ? ", 'hfoo')\r\n" : ")\r\n");
        }
        script += "    call SetUnitState(u, UNIT_STATE_MANA, 0)\r\n";
        script += "    if GetUnitTypeId(u) == 'hpea' and GetOwningPlayer(u) != p then\r\n";
        script += "        call DisplayTextToForce(GetPlayersAll(), \"TRIGSTR_" + n + "\") // shown to all\r\n";
        script += "    endif\r\n";
        script += "    call GroupAddUnit(udg_group, u)\r\n";
        script += "endfunction\r\n\r\n";
    }
    script += "function config takes nothing returns nothing\r\n    call SetPlayers(24)\r\n    call SetTeams(24)\r\n";
    for (int p = 0; p < 24; ++p) {
        script += "    call DefineStartLocation(" + std::to_string(p) + ", -1536.0, 1024.0)\r\n";
    }
    script += "endfunction\r\n";
    return script;
}

// Argument: how many of the eight units of a function are created with
// the skin native; 8 rewrites four lines in ten, 1 one in twenty.
void Script(benchmark::State& state) {
    const std::string input = synthesizeScript(20000, static_cast<int>(state.range(0)));
    script::ScriptContext context;
    context.playerSlotsRemoved = true;
    script::ScriptPlan plan;
    runConverter(state, input, [&](CStreamReader& stream) { script::convertScript(stream, context, plan); });
    state.counters["lines"] = static_cast<double>(std::count(input.begin(), input.end(), '\n'));
}
BENCHMARK(Script)->Arg(8)->Arg(1)->Unit(benchmark::kMillisecond);

// The check report's side: planning alone.
void ScriptPlanOnly(benchmark::State& state) {
    const std::string input = synthesizeScript(20000, static_cast<int>(state.range(0)));
    script::ScriptContext context;
    context.playerSlotsRemoved = true;
    for (auto _ : state) benchmark::DoNotOptimize(script::planScript(input, context).findings.size());
    state.counters["read"] = benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(input.size()),
                                                benchmark::Counter::kIsRate, benchmark::Counter::kIs1024);
}
BENCHMARK(ScriptPlanOnly)->Arg(8)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace w3x::bench
