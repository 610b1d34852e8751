import.source x;
