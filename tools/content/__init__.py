"""The content build: turns the text sources in content/ into the app's resource directory."""
