//===========================================================================
// The map script: the converter leaves it as it is.
//===========================================================================
function main takes nothing returns nothing
    call SetCameraBounds(-3328.0, -3584.0, 3328.0, 3072.0, -3328.0, 3072.0, 3328.0, -3584.0)
endfunction
