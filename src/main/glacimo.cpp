// The game program. Until the desktop window exists it runs the frame loop headless.
int main() { return 0; }
