/*
 * Writes map files and trigger catalogues from nothing but loop counters, so the same arguments
 * give the same bytes and timings can be compared between runs. The binary files go out field by
 * field in reading order, with each count ahead of its records; a changed loop therefore needs its
 * count changed too, or a reader loses its place. The trigger file and the catalogues belong
 * together: the functions it calls and their argument lists must agree with the text of
 * synthesizeCatalogue, which synthesizeTriggerData also puts in front of its own sections.
 */
#include "synthetic.h"

#include <cstdio>
#include <string>

#include "mapbuilder/byte_writer.h"

namespace w3x::bench {

using mapbuilder::ByteWriter;

// The two kinds of random table at the end make up nearly all of the size. With 500 tables of 500
// rows, the unit rows take 16 bytes each (4 MB) and the item rows 20 bytes each (5 MB).
std::string synthesizeMapInfo(int randomTables, int rowsPerTable) {
    ByteWriter w;
    w.i32(31).i32(1).i32(6114).i32(1).i32(32).i32(6).i32(16341);
    w.text("Benchmark").text("w3x126").text("A large map information file").text("1-24");
    for (int i = 0; i < 8; ++i) w.f32(static_cast<float>(i * 128));
    w.i32(6).i32(6).i32(4).i32(8).i32(256).i32(256).i32(0).u8('L');
    w.i32(-1).text("").text("Loading").text("Title").text("Subtitle").i32(0);
    w.text("").text("").text("").text("");
    w.i32(0).f32(1000).f32(8000).f32(0.5f).u8(0).u8(0).u8(0).u8(255).id("RAhr").text("").u8('L');
    w.u8(255).u8(255).u8(255).u8(255).i32(0).i32(3).i32(0);
    w.i32(24);
    for (int p = 0; p < 24; ++p) {
        w.i32(p).i32(1).i32(1).i32(1).text("Player " + std::to_string(p)).f32(0).f32(0).i32(0).i32(0).i32(0).i32(0);
    }
    // The masks share out the 24 players written above: 0xFFF holds bits 0 to 11 and 0xFFF000 bits
    // 12 to 23, so each player is in exactly one force.
    w.i32(2).i32(0).i32(0xFFF).text("Force 1").i32(0).i32(0xFFF000).text("Force 2");
    w.i32(100);
    for (int u = 0; u < 100; ++u) w.i32(-1).id("Rhme").i32(0).i32(1);
    w.i32(100);
    for (int t = 0; t < 100; ++t) w.i32(-1).id("Hpal");
    w.i32(randomTables);
    for (int t = 0; t < randomTables; ++t) {
        // The 3 is the number of columns, followed by one number for each column. Every row below
        // must therefore carry three ids after its leading 10.
        w.i32(t).text("Units " + std::to_string(t)).i32(3).i32(0).i32(1).i32(2).i32(rowsPerTable);
        for (int r = 0; r < rowsPerTable; ++r) w.i32(10).id("nfoo").id("ngol").id("hpea");
    }
    w.i32(randomTables);
    for (int t = 0; t < randomTables; ++t) {
        w.i32(t).text("Items " + std::to_string(t)).i32(rowsPerTable);
        for (int s = 0; s < rowsPerTable; ++s) w.i32(2).i32(50).id("ratc").i32(50).id("rat6");
    }
    return w.bytes();
}

namespace {

// A parameter that calls GetUnitLoc(GetTriggerUnit()), an array index and a
// preset of player 13: the nesting a real trigger has.
void nestedParameter(ByteWriter& w) {
    // A call is written as its name, a 1, a 3 and the name again, then a flag that tells whether
    // arguments follow: 1 for GetUnitLoc, 0 for GetTriggerUnit. No argument count is stored, so
    // the number has to come from the catalogue.
    w.i32(2).text("GetUnitLoc").i32(1).i32(3).text("GetUnitLoc").i32(1);
    w.i32(2).text("GetTriggerUnit").i32(1).i32(3).text("GetTriggerUnit").i32(0).i32(0).i32(0);
    // Ends the outer call, with the same two zeros that the inner one has after its flag.
    w.i32(0).i32(0);
}

}  // namespace

std::string synthesizeTriggers(int triggers, int entriesPerTrigger) {
    ByteWriter w;
    w.raw("WTG!").u32(0x80000004u).i32(7).i32(1).i32(0).i32(0).i32(0);
    for (int b = 0; b < 5; ++b) w.i32(0).i32(0);
    w.i32(0).i32(0).i32(0);
    w.i32(100);
    for (int v = 0; v < 100; ++v) {
        w.text("Variable" + std::to_string(v)).text(v % 10 == 0 ? "framehandle" : "integer");
        // The base 0x06000000 keeps the variables' ids apart from those of the triggers, which
        // start at 0x02000000.
        w.i32(1).i32(v % 2).i32(v % 2 ? 12 : 1).i32(0).text("").i32(0x06000000 + v).i32(0);
    }
    const int categories = 50;
    // One count covers the map's own entry, the categories and the triggers: 5,000 triggers give
    // 5,051.
    w.i32(1 + categories + triggers);
    w.i32(1).i32(0).text("benchmark.w3x").i32(0).i32(0).i32(0);
    for (int c = 0; c < categories; ++c) {
        // The categories take the ids 100 to 149. The first has parent 0 and the others lie inside
        // it, with 100 as their parent.
        w.i32(4).i32(100 + c).text("Category " + std::to_string(c)).i32(0).i32(c == 0 ? 0 : 100).i32(0);
    }
    for (int t = 0; t < triggers; ++t) {
        w.i32(8).text("Trigger " + std::to_string(t)).text("").i32(0).i32(0x02000000 + t);
        // Spreads the triggers over the categories in turn, so trigger 53 goes into category 103.
        // The last number counts top-level entries only; those nested in an IfThenElseMultiple are
        // counted there.
        w.i32(1).i32(0).i32(0).i32(0).i32(100 + t % categories).i32(entriesPerTrigger);
        for (int e = 0; e < entriesPerTrigger; ++e) {
            // The position picks the kind of entry. With 30 entries, entry 0 is the event, 5, 15
            // and 25 are IfThenElseMultiple, and the other 26 create units.
            if (e == 0) {
                w.i32(0).text("TriggerRegisterTimerEventPeriodic").i32(1).i32(3).text("2.00").i32(0).i32(0).i32(0);
            } else if (e % 10 == 5) {
                // if / then / else with one nested action in each branch
                w.i32(2).text("IfThenElseMultiple").i32(1).i32(2);
                // The first of the two nested entries is a condition in group 0; the action below
                // is in group 1. A nested entry has its group number between its kind and its
                // name, which a top-level entry lacks.
                w.i32(1).i32(0).text("OperatorCompareInteger").i32(1);
                w.i32(1).text("Variable1").i32(0).i32(0).i32(0).text("OperatorLess").i32(0).i32(0);
                w.i32(3).text("10").i32(0).i32(0).i32(0);
                // The 1.26 catalogue has no such function, so every one of these entries takes the
                // converter through its replacement of unknown functions.
                w.i32(2).i32(1).text("BlzSetUnitMaxHP").i32(1);
                w.i32(2).text("GetTriggerUnit").i32(1).i32(3).text("GetTriggerUnit").i32(0).i32(0).i32(0);
                w.i32(3).text("500").i32(0).i32(0).i32(0);
            } else {
                // Five parameters follow, as many as the catalogue lists for this action: integer,
                // unitcode, player, location and degree. The 0 at the end says that no entries are
                // nested in it.
                w.i32(2).text("CreateNUnitsAtLoc").i32(1);
                w.i32(3).text("1").i32(0).i32(0);
                w.i32(3).text("hfoo").i32(0).i32(0);
                w.i32(0).text("Player12").i32(0).i32(0);
                nestedParameter(w);
                w.i32(3).text("270.0").i32(0).i32(0);
                w.i32(0);
            }
        }
    }
    return w.bytes();
}

// Entries carry no trigger name or id and are matched by order alone, so there must be one for
// every trigger, even if it is just a zero length.
std::string synthesizeCustomText(int triggers) {
    ByteWriter w;
    w.u32(0x80000004u).i32(1).text("comment").i32(0);
    for (int t = 0; t < triggers; ++t) {
        if (t % 10 == 0) {
            const std::string text = "call DoNothing() // " + std::to_string(t) + "\n";
            // The length includes the zero byte that ends the text: trigger 0 has 22 characters
            // and is written with 23.
            w.i32(static_cast<int>(text.size()) + 1).text(text);
        } else {
            w.i32(0);
        }
    }
    return w.bytes();
}

std::string synthesizeCustomScripts(int triggers, int bytesEach) {
    ByteWriter w;
    w.u32(0x80000004u).i32(1).text("// the map's own script").i32(1000).text(std::string(999, 'h'));
    for (int t = 0; t < triggers; ++t) {
        std::string text = "function Trig_" + std::to_string(t) + "_Actions takes nothing returns nothing\n";
        // Adds whole lines until the size is reached, so a text ends up somewhat longer than
        // asked. For 2,048 bytes, trigger 0 gets 23 calls of 87 bytes and comes to 2,067 with its
        // first and last lines.
        while (static_cast<int>(text.size()) < bytesEach) {
            text += "    call CreateNUnitsAtLoc(1, 'hfoo', Player(12), GetUnitLoc(GetTriggerUnit()), 270.0)\n";
        }
        text += "endfunction\n";
        w.i32(static_cast<int>(text.size()) + 1).text(text);
    }
    return w.bytes();
}

std::string synthesizeDoodads(int doodads) {
    ByteWriter w;
    w.raw("W3do").i32(8).i32(11).i32(doodads);
    for (int d = 0; d < doodads; ++d) {
        // Lays the doodads out in rows of 4,096 to give them distinct positions: number 5,000
        // stands at 904, 1.
        w.id("LTlt").i32(d % 5).f32(static_cast<float>(d % 4096)).f32(static_cast<float>(d / 4096)).f32(0);
        w.f32(4.7f).f32(1).f32(1).f32(1).id("LTlt").u8(2).u8(static_cast<std::uint8_t>(d % 256));
        // One doodad in a hundred drops items, from one set of two; the rest have a set count of 0
        // with nothing after it.
        if (d % 100 == 0) {
            w.i32(-1).i32(1).i32(2).id("ratc").i32(50).id("rat6").i32(50);
        } else {
            w.i32(-1).i32(0);
        }
        w.i32(d);
    }
    w.i32(0).i32(100);
    for (int s = 0; s < 100; ++s) w.id("D00a").i32(s).i32(s).i32(0);
    return w.bytes();
}

std::string synthesizeUnits(int units) {
    ByteWriter w;
    w.raw("W3do").i32(8).i32(11).i32(units);
    for (int u = 0; u < units; ++u) {
        const bool start = u % 50 == 0;
        w.id(start ? "sloc" : "hfoo").i32(0).f32(static_cast<float>(u)).f32(0).f32(0).f32(4.7f);
        // The owner runs from 0 to 27, so it also takes the four numbers above the 24 player
        // slots.
        w.f32(1).f32(1).f32(1).id(start ? "sloc" : "hfoo").u8(2).i32(u % 28).u8(0).u8(0).i32(-1).i32(-1).i32(-1);
        w.i32(1).i32(2).id("ratc").i32(60).id("rat6").i32(40);
        w.i32(0).f32(-1).i32(3).i32(10).i32(11).i32(12);
        w.i32(3).i32(0).id("ratc").i32(1).id("rat6").i32(2).id("ckng");
        w.i32(2).id("AHhb").i32(0).i32(1).id("AHds").i32(1).i32(2);
        // Rotates through the four forms of this block, whose leading number decides what follows:
        // 4 bytes after 0, 8 after 1, 20 after 2 (a count and two pairs), and nothing after -1.
        switch (u % 4) {
            case 0: w.i32(0).u8(1).u8(2).u8(3).u8(4); break;
            case 1: w.i32(1).i32(0).i32(1); break;
            case 2: w.i32(2).i32(2).id("ngno").i32(60).id("ngnb").i32(40); break;
            default: w.i32(-1); break;
        }
        w.i32(-1).i32(-1).i32(u);
    }
    return w.bytes();
}

std::string synthesizeCameras(int cameras) {
    ByteWriter w;
    w.i32(0).i32(cameras);
    for (int c = 0; c < cameras; ++c) {
        for (int f = 0; f < 13; ++f) w.f32(static_cast<float>(c + f));
        w.text("Camera " + std::to_string(c));
    }
    return w.bytes();
}

std::string synthesizeUnitObjects(int objects) {
    ByteWriter w;
    // The first table holds the changed stock units and the second the custom ones. The second
    // takes the remainder, so an odd total stays whole: 5 objects make 2 and 3.
    w.i32(2).i32(objects / 2);
    const auto object = [&w](int o, bool custom) {
        std::string newId(4, '\0');
        // Keeps the id at exactly four digits, 1000 to 9999. Ids repeat once there are more than
        // 9,000 custom objects.
        if (custom) newId = std::to_string(1000 + o % 9000);
        w.id("hfoo").id(newId).i32(6);
        // In the first five modifications the number after the field id gives the form of the
        // value: 0 an integer, 1 and 2 a real, 3 a text.
        w.id("utco").i32(0).i32(o % 24).id("hfoo");
        w.id("uhpm").i32(0).i32(500).id("hfoo");
        w.id("umvs").i32(1).f32(300).id("hfoo");
        w.id("uarm").i32(2).f32(2.5f).id("hfoo");
        w.id("unam").i32(3).text("Unit " + std::to_string(o)).id("hfoo");
        w.id("ucol").i32(7).id("hfoo");
    };
    for (int o = 0; o < objects / 2; ++o) object(o, false);
    w.i32(objects - objects / 2);
    for (int o = objects / 2; o < objects; ++o) object(o, true);
    return w.bytes();
}

std::string synthesizeCatalogue(bool for132) {
    // The BlzSetUnitMaxHP line has to come before [TriggerCalls] to count as an action. The
    // std::string around the first part is needed because + cannot join two plain literals.
    return std::string(
               "[TriggerTypes]\n"
               "integer=0,1,1,WESTRING_TRIGTYPE_integer,integer\n"
           "unit=0,1,1,WESTRING_TRIGTYPE_unit,unit\n"
           "[TriggerParams]\n"
           "Player00=0,player,Player(0),\"Red\"\n"
           "OperatorLess=0,ComparisonOperator,\"<\",\"<\"\n"
           "[TriggerEvents]\n"
           "TriggerRegisterTimerEventPeriodic=0,real\n"
           "[TriggerConditions]\n"
           "OperatorCompareInteger=0,integer,ComparisonOperator,integer\n"
           "[TriggerActions]\n"
           "CreateNUnitsAtLoc=0,integer,unitcode,player,location,degree\n"
           "IfThenElseMultiple=0,nothing\n") +
           (for132 ? "BlzSetUnitMaxHP=1,unit,integer\n" : "") +
           "[TriggerCalls]\n"
           "GetUnitLoc=0,0,location,unit\n"
           "GetTriggerUnit=0,1,unit\n";
}

std::string synthesizeTriggerData(int functions, bool for132) {
    // What the synthetic trigger files call comes first (the first definition
    // of a name wins), then the sections of an editor's file, each definition
    // followed by the hidden lines the editor keeps beside it.
    std::string text = "//===================================================\n"
                       "// Trigger data, generated for the benchmarks\n"
                       "//===================================================\n";
    text += synthesizeCatalogue(for132);
    text += "[TriggerCategories]\n";
    for (int c = 0; c < 40; ++c) {
        text += "TC_CATEGORY" + std::to_string(c) + "=WESTRING_TRIGCAT_" + std::to_string(c) +
                ",ReplaceableTextures\\WorldEditUI\\Actions-Category" + std::to_string(c) + "\n";
    }
    text += "[TriggerTypes]\n// Defines all trigger variable types\n";
    for (int t = 0; t < 120; ++t) {
        text += "type" + std::to_string(t) + "=1,1,1,WESTRING_TRIGTYPE_type" + std::to_string(t) + ",handle\n";
    }
    text += "[TriggerParams]\n";
    // The 1.26 text stops at Player11, so Player12, which the synthetic triggers use, is defined
    // here for 1.32 only.
    for (int slot = 0; slot < (for132 ? 24 : 12); ++slot) {
        char name[16];
        std::snprintf(name, sizeof name, "%02d", slot);
        text += std::string("Player") + name + "=0,player,Player(" + std::to_string(slot) + "),WESTRING_PLAYER" +
                name + "\n";
        text += std::string("Color") + name + "=0,playercolor,PLAYER_COLOR_" + name + ",WESTRING_COLOR" + name + "\n";
    }
    for (int p = 0; p < functions / 4; ++p) {
        text += "Preset" + std::to_string(p) + "=0,presettype,PRESET_VALUE_" + std::to_string(p) +
                ",WESTRING_PRESET_" + std::to_string(p) + "\n";
    }
    // Writes one section. The category number wraps at 40 to stay within the TC_CATEGORY names
    // defined above, and every third definition also gets a limits line.
    const auto section = [&](const char* name, const char* prefix, int count, const char* arguments) {
        text += std::string("[") + name + "]\n// " + name + " of the editor\n";
        for (int f = 0; f < count; ++f) {
            const std::string key = prefix + std::to_string(f);
            text += key + "=0," + arguments + "\n";
            text += "_" + key + "_Defaults=_,_,GetTriggerUnit,Player00,_\n";
            text += "_" + key + "_Category=TC_CATEGORY" + std::to_string(f % 40) + "\n";
            if (f % 3 == 0) text += "_" + key + "_Limits=_,_,0,_,_,_\n";
        }
    };
    // The four shares add up to the requested number: 5,000 gives 625, 625, 2,500 and 1,250. The
    // presets above come on top of that.
    section("TriggerEvents", "TriggerRegisterEvent", functions / 8, "trigger,unit,unitevent");
    section("TriggerConditions", "OperatorCompare", functions / 8, "integer,ComparisonOperator,integer");
    section("TriggerActions", "ActionNumber", functions / 2, "integer,unitcode,player,location,degree");
    section("TriggerCalls", "CallNumber", functions / 4, "1,unit,integer,player");
    return text;
}

}  // namespace w3x::bench
