// Game-wide build information.
namespace Core { const char* GameName() { return "Brimwald"; } }
