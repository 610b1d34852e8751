import a 'm';
