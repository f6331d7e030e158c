// Records shared by the pages. Identifiers come from the cloud service.

export type UserRole = 'admin' | 'creator';

export interface User {
  id: string;
  name: string;
  email: string;
  role: UserRole;
}

export type ProjectType = '漫剧' | '小说' | '剧本';

export interface Project {
  id: string;
  name: string;
  type: ProjectType;
  /** Display text such as "刚刚" or a local date and time. */
  updatedAt: string;
  /** Completion in percent, 0–100, as the service reports it. */
  progress: number;
}

export interface Chapter {
  id: string;
  title: string;
  content: string;
  sortOrder?: number;
  updatedAt?: string;
}

export interface ProviderSettings {
  baseUrl: string;
  /** Always empty on the client: the key is only ever sent to the service. */
  apiKey: string;
  chatModel: string;
  imageModel: string;
  videoModel: string;
  /** Ordered pools; the first entry is the main model of its category. */
  chatModels: string[];
  imageModels: string[];
  videoModels: string[];
}
