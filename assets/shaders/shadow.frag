// The shadow map keeps depth only: nothing to write.
void main() {}
