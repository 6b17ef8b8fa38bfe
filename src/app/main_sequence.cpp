// Placeholder until the main sequence lands.
