/*
 * Builds the sample through chained calls, one chain per category, and returns it by value, so
 * each call gives the caller a fresh library to write out or export.
 */
#include "hosts/seed/SampleLibrary.h"

const char kSampleConsoleFolder[] = "C:\\Vantor\\Console\\";

EarlierLibrary SampleLibrary() {
    EarlierLibrary earlier(kSampleConsoleFolder);
    // The order of adding is not the order of positions: Pinball Wizard is added first with
    // position 2, Bowling second with position 1.
    earlier.Category("Sports")
        .Title("Pinball Wizard", "xyz://games.example/arcade/pinball.vng")
        .With("xyz://games.example/arcade/pinball/table.bin")
        .With("xyz://games.example/arcade/pinball/sounds/bumper.wav")
        .Parameter("Width", " 400 ")
        .Parameter("bgcolor", "#FFFFFF")
        .Position(2)
        .Title("Bowling", "xyz://games.example/arcade/bowling.vng")
        .Position(1);
    earlier.Category("Puzzles")
        .Title("Tiles", "xyz://games.example/puzzles/tiles.vng")
        .With("xyz://games.example/puzzles/tiles/set1.bin")
        .Position(1);
    earlier.Category("My Games")
        .Title("Maze Runner", "xyz://games.example/maze/maze.vng")
        .With("xyz://games.example/maze/levels.bin")
        .Unused("notes.txt")
        .Position(1);
    earlier.UserFile("saves\\pinball.sav").UserFile("My Notes.txt").ObsoleteFiles();
    return earlier;
}
