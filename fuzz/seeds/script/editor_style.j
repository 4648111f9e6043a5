//===========================================================================
// An editor-style script of a 24-slot map, with one line of each kind the
// rewriter changes or reports.
//===========================================================================
globals
    unit gg_unit_hfoo_0001 = null
    framehandle udg_frame = null
endglobals

function CreateUnitsForPlayer0 takes nothing returns nothing
    local player p = Player(0)
    local unit u
    set gg_unit_hfoo_0001 = BlzCreateUnitWithSkin(p, 'hfoo', -1408.0, 896.0, 270.0, 'hfoo')
    set u = BlzCreateUnitWithSkin(Player(12), 'hpea', GetUnitX(BlzCreateUnitWithSkin(p, 'hpea', 0, 0, 0, 'hpea')), 0.0, 0.0, 'hpea')
    call BlzCreateItemWithSkin('ratf', 12.0, -40.0, 'ratf')
    call BlzCreateDestructableZWithSkin('LTlt', 1.0, 2.0, 5.0, 270.0, 0.9, 3, 'LTlt')
    call DisplayTextToPlayer(p, 0, 0, "say \"BlzCreateUnitWithSkin(a, b)\" // not a comment")
    call BlzFrameSetVisible(udg_frame, false) // a 1.32 call
    if GroupAddUnit(g, u) then
        call GroupRemoveUnit(g, u)
    endif
    call TriggerAddAction(t, function BlzCreateUnitWithSkin)
    set udg_frame = BlzGetOriginFrame(ORIGIN_FRAME_GAME_UI, 0)
endfunction

function InitCustomPlayerSlots takes nothing returns nothing
    // Player 12
    call SetPlayerStartLocation(Player(12), 12)
    call ForcePlayerStartLocation(Player(0xC), 12)
    call SetPlayerColor(Player(0), ConvertPlayerColor(12))
    call SetPlayerController(Player(11), MAP_CONTROL_USER)
endfunction

function InitCustomTeams takes nothing returns nothing
    call SetPlayerTeam(Player(0), 0)
    call SetPlayerAllianceStateAllyBJ(Player(0), Player(12), true)
endfunction

function InitAllyPriorities takes nothing returns nothing
    call SetStartLocPrioCount(0, 2)
    call SetStartLocPrio(0, 0, 12, MAP_LOC_PRIO_HIGH)
    call SetStartLocPrioCount(12, 1)
    call SetEnemyStartLocPrioCount(0, 1)
    call SetEnemyStartLocPrio(0, 0, 1, MAP_LOC_PRIO_LOW)
endfunction

function main takes nothing returns nothing
    call SetCameraBounds(-3328.0, -3584.0, 3328.0, 3072.0, -3328.0, 3072.0, 3328.0, -3584.0)
    call BlzFrameSetText(udg_frame, "a string
that runs on")
    call CreateUnitsForPlayer0()
endfunction

function config takes nothing returns nothing
    call SetMapName("TRIGSTR_001")
    call SetPlayers(24)
    call SetTeams(24)
    call DefineStartLocation(0, -1536.0, 1024.0)
    call DefineStartLocation(12, 1536.0, 1024.0)
    call InitCustomPlayerSlots()
    call InitCustomTeams()
    call InitAllyPriorities()
endfunction
