#include "app/game.h"

int main() { return app::runGame(); }
