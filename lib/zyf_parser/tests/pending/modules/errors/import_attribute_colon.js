import a from 'm' with { type 'json' };
