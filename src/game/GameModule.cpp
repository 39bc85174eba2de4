// The game's own code registers itself from the files under src/game/.
