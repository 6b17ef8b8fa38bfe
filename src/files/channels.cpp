// Placeholder until the text files land.
