// Placeholder bodies until the window and GDI sources grow.
