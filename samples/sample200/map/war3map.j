function CreateUnitsForPlayer0 takes nothing returns nothing
    local player p = Player(0)
    local unit u
    set u = BlzCreateUnitWithSkin(p, 'h000', -1400.0, 1400.0, 270.000, 'h000')
endfunction

function main takes nothing returns nothing
    call CreateUnitsForPlayer0()
endfunction

function config takes nothing returns nothing
    call SetPlayers(3)
    call SetTeams(1)
    call DefineStartLocation(0, -1500.0, 1500.0)
    call DefineStartLocation(1, 1500.0, -1500.0)
    call DefineStartLocation(12, 0.0, 0.0)
    call SetPlayerTeam(Player(12), 0)
endfunction
