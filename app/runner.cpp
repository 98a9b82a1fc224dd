namespace dino { int app_placeholder = 0; }
