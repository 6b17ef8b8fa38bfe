// Placeholder until the string operations land.
